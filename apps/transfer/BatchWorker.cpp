/*
 * Runs one ECR's transfer inside a worker process and speaks the JSON the runner uses on the other
 * side of its pipes. RunBatchWorker reads the job with BatchJobFromJson, hands it to CEcrTransfer
 * as a send, receive or journal transfer, and turns the outcome into a BatchWorkerResult. For a
 * journal job that succeeded and included the journal file, StoreJournal files the received data,
 * or renames it aside and marks the result "not-stored". The result goes back as one compact JSON
 * line ending in a newline, which BatchResultFromJson reads in the runner; both sides must keep
 * the same key names.
 */
#include "BatchWorker.h"

#include "CDefScrInfo.h"
#include "CEcrTransfer.h"
#include "CJexCtrlApi.h"
#include "EjRules.h"
#include "EjStore.h"
#include "JexPath.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }
// A value that is missing or is not a string reads as an empty string, so absent fields leave
// empty members rather than failing.
std::string Std(const QJsonValue& value) { return value.toString().toStdString(); }

// A journal name that is not taken yet: "261213.01t", then "261213_2.01t" and so on, so that a
// journal already stored is never replaced by a night's run.
std::string FreeJournalName(const std::string& first)
{
    // With an error_code, exists() does not throw; a path whose state cannot be read counts as not
    // existing, so it is taken as free.
    std::error_code error;
    if (!std::filesystem::exists(first, error))
        return first;
    const std::string extension = EjNameExtension(first);
    // The stem is the name with the extension that EjNameExtension reports cut off, so the counter
    // goes between stem and extension.
    const std::string stem = first.substr(0, first.size() - extension.size());
    // Tries the suffixes _2 up to _999 in order and takes the first name that does not exist.
    for (int n = 2; n < 1000; ++n) {
        const std::string name = stem + "_" + std::to_string(n) + extension;
        if (!std::filesystem::exists(name, error))
            return name;
    }
    // An empty name means every candidate was taken; StoreJournal reports it as "no free journal
    // name" and keeps the data aside.
    return {};
}

// Files the journal received as the journal tool does: by its machine number and date.
// A journal that cannot be stored keeps its bytes under a name of its own ECR, so that the
// next ECR's journal does not take its place.
void StoreJournal(const BatchJob& job, BatchWorkerResult& result)
{
    std::string folder;
    CJexCtrlApi().GetBrnFolPath(job.branch, DEFBS_ENV_FOLDER_EJ, folder);
    // The received journal is expected at this fixed file in the branch's journal folder.
    const std::string data = JexJoinPath(folder, kEjDataFile);
    std::ifstream in(data, std::ios::binary);
    if (!in) {
        result.messages.push_back("the journal data " + data + " did not arrive");
        result.code = kBatchNotStored;
        return;
    }
    // The extra parentheses around the first iterator keep this a variable definition rather than
    // a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed before the data file is stored or renamed below.
    in.close();
    // The second argument is true only for the FTP line, so the data is read differently for that
    // line.
    const EjReceived received = EjReadReceived(bytes, job.line == kTransferLineFtp);
    std::string problem = received.problem;
    // Without a stamp no journal name can be built, so the data goes straight to being kept aside
    // with the reader's own problem text.
    if (received.stamp) {
        _ScreenDefinition_FormatInformation formats;
        CDefScrInfo().GetScrFmtInfo(nullptr, formats);
        const std::string name = FreeJournalName(EjJournalName(folder, *received.stamp, formats.fmtEjIcon));
        std::string profilePath;
        CCutilProfile().MakeECRInfoPath(job.branch, profilePath);
        // The header block is passed on only when the received journal is text; otherwise storing
        // gets no header.
        const EjStoreResult stored =
            name.empty() ? EjStoreResult{false, "no free journal name"}
                         : EjStoreJournal(data, name, profilePath,
                                          received.text ? std::optional<std::string>(received.headerBlock) : std::nullopt);
        if (stored.stored) {
            result.messages.push_back("stored as " + name);
            return;
        }
        // A failed store replaces the reader's problem with the store's own message for the
        // kept-aside report.
        problem = stored.message;
    }
    // The kept name carries the ECR number, so the journal of another ECR of the branch, which
    // arrives at the same data file, does not overwrite it.
    const std::string kept = JexJoinPath(folder, "FILE0058P_ECR" + std::to_string(job.ecrNo) + ".DAT");
    std::error_code error;
    std::filesystem::rename(data, kept, error);
    // If the rename fails, the message is only the problem, and the data stays under the data file
    // name, where the next journal can replace it.
    result.messages.push_back(problem + (error ? "" : " The data is kept as " + kept + "."));
    result.code = kBatchNotStored;
}

} // namespace

QByteArray BatchJobToJson(BatchCommand command, const BatchJob& job)
{
    QJsonArray files;
    for (int file : job.files)
        files.append(file);
    QJsonObject object{{"command", BatchCommandName(command)}, {"branch", Text(job.branch)},
                       {"line", job.line}, {"ecr", job.ecrNo}, {"login", Text(job.loginName)},
                       {"password", Text(job.password)}, {"files", files}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

bool BatchJobFromJson(const QByteArray& bytes, BatchCommand& command, BatchJob& job)
{
    // A parse error or a top-level value that is not an object refuses the job.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    const QString name = object.value("command").toString();
    if (name == "send")
        command = BatchCommand::Send;
    else if (name == "receive")
        command = BatchCommand::Receive;
    else if (name == "journal")
        command = BatchCommand::Journal;
    else
        return false;
    // Reset first so that no field of an earlier job survives. Missing keys read as empty strings,
    // 0 or an empty file list.
    job = BatchJob{};
    job.branch = Std(object.value("branch"));
    job.line = object.value("line").toInt();
    job.ecrNo = object.value("ecr").toInt();
    job.loginName = Std(object.value("login"));
    job.password = Std(object.value("password"));
    for (const QJsonValue& file : object.value("files").toArray())
        job.files.push_back(file.toInt());
    // A job without a branch is refused, although command and job have already been written by
    // then.
    return !job.branch.empty();
}

QByteArray BatchResultToJson(const BatchWorkerResult& result)
{
    QJsonArray messages;
    for (const std::string& message : result.messages)
        messages.append(Text(message));
    QJsonObject object{{"code", Text(result.code)}, {"messages", messages}, {"communication", result.communication}};
    // The trailing newline makes the result one line on the worker's standard output; the reader
    // trims it off again.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + "\n";
}

bool BatchResultFromJson(const QByteArray& bytes, BatchWorkerResult& result)
{
    QJsonParseError error{};
    // Trimming accepts the newline that BatchResultToJson adds and any whitespace around the
    // object.
    const QJsonDocument document = QJsonDocument::fromJson(bytes.trimmed(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    // Only a string code is a result. A missing code, or a number such as 0, makes the whole
    // answer unreadable.
    if (!object.value("code").isString())
        return false;
    result = BatchWorkerResult{};
    result.code = Std(object.value("code"));
    result.communication = object.value("communication").toBool();
    for (const QJsonValue& message : object.value("messages").toArray())
        result.messages.push_back(Std(message));
    return true;
}

QByteArray RunBatchWorker(const QByteArray& input)
{
    BatchWorkerResult result;
    // Overwritten whenever the job is read; the value only initialises the variable.
    BatchCommand command = BatchCommand::Send;
    BatchJob job;
    if (!BatchJobFromJson(input, command, job)) {
        result.code = kBatchBadJob;
        result.messages.push_back("the worker was given no job it can read");
        // A job that cannot be read still gets a well-formed result line, so the runner sees
        // "bad-job" rather than "no-result".
        return BatchResultToJson(result);
    }
    std::vector<TransferFile> files;
    for (int file : job.files)
        files.push_back({std::int16_t(file), std::nullopt});
    // After every file of the job comes one more entry numbered 0, passed to the engine along with
    // them.
    files.push_back({0, std::nullopt});
    const TransferTarget target{job.line, job.ecrNo, job.loginName, job.password, job.branch};
    CEcrTransfer transfer(nullptr, job.branch);
    TransferOutcome outcome;
    switch (command) {
    case BatchCommand::Send: outcome = transfer.Send(target, files); break;
    case BatchCommand::Receive: outcome = transfer.Receive(target, files); break;
    case BatchCommand::Journal: outcome = transfer.ReceiveJournal(target, files); break;
    }
    result.code = TransferCodeName(outcome.code);
    result.messages = outcome.Texts();
    // Only a failure on the line marks the result for another attempt by the runner.
    result.communication = outcome.FailedOnTheLine();
    // The engine goes on past a file it cannot find and still calls the transfer a success; for
    // the run that ECR did not get every file it was to get.
    if (outcome.Incomplete())
        result.code = kBatchIncomplete;
    // The incomplete override above makes Succeeded() false, so a journal transfer that left out a
    // file is never stored.
    if (command == BatchCommand::Journal && result.Succeeded() &&
        std::find(job.files.begin(), job.files.end(), int(kEjJournalFileNo)) != job.files.end())
        StoreJournal(job, result);
    return BatchResultToJson(result);
}
