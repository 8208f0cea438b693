/*
 * Turns Jex_Transfer's argument list into a BatchOptions, and turns its command and line values
 * back into text. ParseBatchOptions reads the arguments once. It takes the first bare word as the
 * command and the next argument as the value of each option that needs one, then checks the
 * options together. Small helpers split comma lists, drop repeats, read bounded numbers and map
 * line names to line values. Nothing here reads the installation.
 */
#include "BatchOptions.h"

#include "EcrTransferPlan.h"
#include "JexText.h"

#include <algorithm>
#include <charconv>

namespace {

// Accepts only a whole decimal int that fills the text and lies in low..high, and writes value
// only on success, so a refused text leaves the caller's field as it was. A leading '+' or blank
// is refused because from_chars stops there, and "-3" parses but fails a low of 0 or 1.
bool Number(const std::string& text, int low, int high, int& value)
{
    int parsed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

// "a,b,,c" as its non-empty items, blanks around each item dropped.
std::vector<std::string> Items(const std::string& text)
{
    std::vector<std::string> items;
    std::size_t from = 0;
    // The loop runs through the position just past the end, so the item after the last comma is
    // read: on "a,b", from goes 0, 2, then 4, which stops it. Empty text gives one empty piece and
    // so an empty list.
    while (from <= text.size()) {
        std::size_t comma = text.find(',', from);
        if (comma == std::string::npos)
            comma = text.size();
        const std::string item(JexTrim(std::string_view(text).substr(from, comma - from)));
        if (!item.empty())
            items.push_back(item);
        from = comma + 1;
    }
    return items;
}

// Appends only the items not yet in list and keeps the order they were first seen. The comparison
// is exact, so "East" and "east" are both kept.
void AddUnique(std::vector<std::string>& list, const std::vector<std::string>& items)
{
    for (const std::string& item : items)
        if (std::find(list.begin(), list.end(), item) == list.end())
            list.push_back(item);
}

// Takes text by value so it can be lowercased in place. Both the names and the digits 1, 2, 4 and
// 5 are accepted, so "FTP" and "4" give the same line. Anything else, "3" included, leaves line
// untouched and returns false.
bool LineNumber(std::string text, std::int32_t& line)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const struct {
        const char* name;
        std::int32_t line;
    } names[] = {{"online", kTransferLineOnline}, {"inline", kTransferLineInline}, {"ftp", kTransferLineFtp},
                 {"cf", kTransferLineCF}, {"1", kTransferLineOnline}, {"2", kTransferLineInline},
                 {"4", kTransferLineFtp}, {"5", kTransferLineCF}};
    for (const auto& name : names)
        if (text == name.name) {
            line = name.line;
            return true;
        }
    return false;
}

} // namespace

const char* BatchUsage()
{
    return "usage: Jex_Transfer send|receive|journal (--branch NAME[,NAME...] | --all-branches)\n"
           "                    [--model MODEL[,MODEL...]] [--line online|inline|ftp|cf] [--ecr N[,N...]]\n"
           "                    [--files N|FILEnnnP.TXT|TITLE|all[,...]] [--parallel N] [--retry N]\n"
           "                    [--pause SECONDS] [--timeout SECONDS] [--json] [--dry-run]\n"
           "Runs in the installation's folder (the one holding Base.ini). Exit status: 0 when every\n"
           "ECR succeeded, 1 when some did not, 2 for a wrong command line.\n";
}

const char* BatchCommandName(BatchCommand command)
{
    switch (command) {
    case BatchCommand::Send: return "send";
    case BatchCommand::Receive: return "receive";
    case BatchCommand::Journal: return "journal";
    }
    // Reached only for a value outside the three enumerators, such as one cast from an int.
    return "?";
}

std::string BatchLineName(std::int32_t line)
{
    switch (line) {
    case kTransferLineOnline: return "online";
    case kTransferLineInline: return "inline";
    case kTransferLineFtp: return "ftp";
    case kTransferLineCF: return "cf";
    // A line with no name prints as its digits, so 7 prints as "7".
    default: return std::to_string(line);
    }
}

bool ParseBatchOptions(const std::vector<std::string>& args, BatchOptions& options, std::string& message)
{
    // Resetting first means no field carries over from an earlier call.
    options = BatchOptions{};
    bool haveCommand = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Help wins wherever it appears and stops parsing at once, so nothing after it is checked,
        // not even whether a command was given.
        if (arg == "-h" || arg == "--help") {
            options.help = true;
            return true;
        }
        // Only the first argument not starting with '-' is taken as the command. A second bare
        // word falls through to the option check below and is refused as an unexpected argument.
        if (!haveCommand && !arg.empty() && arg[0] != '-') {
            if (arg == "send")
                options.command = BatchCommand::Send;
            else if (arg == "receive")
                options.command = BatchCommand::Receive;
            else if (arg == "journal")
                options.command = BatchCommand::Journal;
            else {
                message = "unknown command \"" + arg + "\" (send, receive or journal)";
                return false;
            }
            haveCommand = true;
            continue;
        }
        if (arg == "--all-branches") {
            options.allBranches = true;
            continue;
        }
        if (arg == "--json") {
            options.json = true;
            continue;
        }
        if (arg == "--dry-run") {
            options.dryRun = true;
            continue;
        }
        static const char* const kWithValue[] = {"--branch", "--model", "--line", "--ecr", "--files",
                                                  "--parallel", "--retry", "--pause", "--timeout"};
        // An argument that is neither a flag nor an option taking a value is refused. The message
        // depends on the leading dash: "-x" is an unknown option and "foo" an unexpected argument.
        if (std::find_if(std::begin(kWithValue), std::end(kWithValue), [&](const char* name) { return arg == name; }) ==
            std::end(kWithValue)) {
            message = arg.rfind("-", 0) == 0 ? "unknown option " + arg : "unexpected argument \"" + arg + "\"";
            return false;
        }
        if (i + 1 >= args.size()) {
            message = arg + " needs a value";
            return false;
        }
        // The next argument is taken as the value whatever it looks like, so "--branch --json"
        // takes "--json" as a branch name.
        const std::string& value = args[++i];
        if (arg == "--branch") {
            const auto items = Items(value);
            if (items.empty()) {
                message = "--branch: no branch name given";
                return false;
            }
            // List options add to what earlier uses gave, so "--branch a --branch b,a" yields a,
            // then b.
            AddUnique(options.branches, items);
        } else if (arg == "--model") {
            const auto items = Items(value);
            if (items.empty()) {
                message = "--model: no model given";
                return false;
            }
            AddUnique(options.models, items);
        } else if (arg == "--line") {
            std::int32_t line = 0;
            if (!LineNumber(value, line)) {
                message = "--line: \"" + value + "\" is not a line (online, inline, ftp or cf)";
                return false;
            }
            // Options that take a single value keep the last one given.
            options.line = line;
        } else if (arg == "--ecr") {
            const auto items = Items(value);
            if (items.empty()) {
                message = "--ecr: no ECR number given";
                return false;
            }
            for (const std::string& item : items) {
                int number = 0;
                // Each ECR number must be 1..99; repeats are dropped and the first-seen order is
                // kept.
                if (!Number(item, 1, 99, number)) {
                    message = "--ecr: \"" + item + "\" is not an ECR number (1 to 99)";
                    return false;
                }
                if (std::find(options.ecrs.begin(), options.ecrs.end(), number) == options.ecrs.end())
                    options.ecrs.push_back(number);
            }
        } else if (arg == "--files") {
            const auto items = Items(value);
            if (items.empty()) {
                message = "--files: no file given";
                return false;
            }
            AddUnique(options.files, items);
        } else if (arg == "--parallel") {
            // A bad value ends the parse, and the default of 4 holds until a valid value is read.
            if (!Number(value, 1, 64, options.parallel)) {
                message = "--parallel: \"" + value + "\" is not a number of ECRs at a time (1 to 64)";
                return false;
            }
        } else if (arg == "--retry") {
            if (!Number(value, 0, 20, options.retries)) {
                message = "--retry: \"" + value + "\" is not a number of further attempts (0 to 20)";
                return false;
            }
        } else if (arg == "--pause") {
            if (!Number(value, 0, 3600, options.pauseSeconds)) {
                message = "--pause: \"" + value + "\" is not a number of seconds (0 to 3600)";
                return false;
            }
        } else if (arg == "--timeout") {
            if (!Number(value, 0, 86400, options.timeoutSeconds)) {
                message = "--timeout: \"" + value + "\" is not a number of seconds (0 to 86400)";
                return false;
            }
        }
    }
    // The options are checked together only after every argument is read, and in this order, so
    // the first rule that fails is the one reported.
    if (!haveCommand) {
        message = "no command given (send, receive or journal)";
        return false;
    }
    if (options.allBranches && !options.branches.empty()) {
        message = "give either --branch or --all-branches, not both";
        return false;
    }
    // --model alone is enough to choose branches: with no --branch, the plan takes every listed
    // branch and keeps those of the chosen models.
    if (!options.allBranches && options.branches.empty() && options.models.empty()) {
        message = "no branch chosen: give --branch NAME, --model MODEL or --all-branches";
        return false;
    }
    // A journal needs no --files, because the plan then falls back to its default journal file.
    if (options.command != BatchCommand::Journal && options.files.empty()) {
        message = std::string("no files given: ") + BatchCommandName(options.command) + " needs --files";
        return false;
    }
    // An explicit --line cf is refused here for a journal. A branch whose stored line is CF is
    // caught later, during planning.
    if (options.command == BatchCommand::Journal && options.line == kTransferLineCF) {
        message = "journals are not received from a CF card";
        return false;
    }
    return true;
}
