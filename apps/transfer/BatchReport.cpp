/*
 * Turns BatchRows into what a batch run prints: a live progress line for each running ECR, an
 * aligned summary table, one compact JSON object per line, and the line added to a branch's
 * transfer log. Helpers format seconds, label an ECR with its name, and flatten messages that span
 * several lines, so each row stays on one line in every output.
 */
#include "BatchReport.h"

#include "TransferLog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>

namespace {

std::string Seconds(double seconds)
{
    char text[32];
    // One decimal place: 4.21 prints as "4.2 s" and 12 as "12.0 s".
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

std::string EcrText(const BatchRow& row)
{
    std::string text = BatchEcrLabel(row.ecrNo);
    if (!row.ecrName.empty())
        text += " " + row.ecrName;
    return text;
}

// One line of text: line ends of a message become "; ".
std::string OneLine(std::string text)
{
    std::string out;
    // Carriage returns are dropped, so both "\r\n" and "\n" become a single "; ".
    for (char c : text) {
        if (c == '\r')
            continue;
        if (c == '\n')
            out += "; ";
        else
            out += c;
    }
    return out;
}

} // namespace

std::string BatchMessage(const std::vector<std::string>& problems, const std::vector<std::string>& library,
                         const std::vector<std::string>& engine)
{
    std::string text;
    // The three lists are joined in this order with "; ". Each item is first passed through
    // BoundedPeerText and then flattened to one line.
    for (const auto* list : {&problems, &library, &engine})
        for (const std::string& item : *list)
            text += (text.empty() ? "" : "; ") + OneLine(BoundedPeerText(item));
    return text;
}

std::string BatchTable(const std::vector<BatchRow>& rows)
{
    const std::vector<std::string> heads = {"Branch", "ECR", "Line", "Files", "Result", "Time", "Message"};
    std::vector<std::vector<std::string>> cells;
    // A missing line prints as "-". A row with no attempt shows "-" for its time instead of "0.0
    // s".
    for (const BatchRow& row : rows)
        cells.push_back({row.branch, EcrText(row), row.line ? BatchLineName(row.line) : "-", BatchFileList(row.files), row.result,
                         row.attempts == 0 ? "-" : Seconds(row.seconds),
                         row.message.empty() ? "-" : OneLine(row.message)});
    // Each column is as wide as its longest cell or heading, counted in bytes. For example, the
    // heading "ECR" with a cell "ECR 03 Kiosk" gives a width of 12.
    std::vector<std::size_t> widths;
    for (std::size_t c = 0; c < heads.size(); ++c) {
        std::size_t width = heads[c].size();
        for (const auto& line : cells)
            width = std::max(width, line[c].size());
        widths.push_back(width);
    }
    auto format = [&](const std::vector<std::string>& line) {
        std::string text;
        for (std::size_t c = 0; c < line.size(); ++c) {
            // Each cell is padded to its column width plus two spaces, except the last column, so
            // lines carry no trailing blanks.
            text += line[c];
            if (c + 1 < line.size())
                text += std::string(widths[c] - line[c].size() + 2, ' ');
        }
        return text + "\n";
    };
    std::string table = format(heads);
    for (const auto& line : cells)
        table += format(line);
    return table;
}

std::string BatchJsonLine(BatchCommand command, const BatchRow& row)
{
    QJsonArray files;
    for (int file : row.files)
        files.append(file);
    // ecr and line become JSON null when there is none, rather than 0. Seconds are rounded to
    // milliseconds: 4.23456 gives qRound(4234.56) = 4235, written as 4.235. Compact output plus a
    // newline gives one object per line.
    QJsonObject object{{"command", BatchCommandName(command)},
                       {"branch", QString::fromStdString(row.branch)},
                       {"ecr", row.ecrNo > 0 ? QJsonValue(row.ecrNo) : QJsonValue()},
                       {"ecrName", QString::fromStdString(row.ecrName)},
                       {"line", row.line ? QJsonValue(QString::fromStdString(BatchLineName(row.line))) : QJsonValue()},
                       {"address", QString::fromStdString(row.address)},
                       {"files", files},
                       {"result", QString::fromStdString(row.result)},
                       {"message", QString::fromStdString(row.message)},
                       {"seconds", qRound(row.seconds * 1000.0) / 1000.0},
                       {"attempts", row.attempts}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString() + "\n";
}

std::string BatchProgressLine(BatchCommand command, const BatchRow& row, const std::string& doing)
{
    return row.branch + "  " + EcrText(row) + "  " + BatchLineName(row.line) + "  " + BatchCommandName(command) + " " +
           std::to_string(row.files.size()) + (row.files.size() == 1 ? " file  " : " files  ") + doing;
}

std::string BatchLogLine(BatchCommand command, const BatchRow& row, const std::string& when)
{
    // The ECR number appears unpadded and only when there is one, so an Online job logs "... send
    // online files 1: ok".
    std::string line = when + " Jex_Transfer " + BatchCommandName(command) + " " +
                       (row.ecrNo > 0 ? "ECR " + std::to_string(row.ecrNo) + " " : std::string()) +
                       BatchLineName(row.line) + " files " + BatchFileList(row.files) + ": " + row.result;
    if (!row.message.empty())
        line += " (" + OneLine(row.message) + ")";
    return line;
}
