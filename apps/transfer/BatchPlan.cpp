/*
 * Builds the BatchPlan for a run from the installation in the current folder, before any transfer
 * starts. MakeBatchPlan checks that the branch list can be read. SelectedBranches then turns the
 * options into branch names, and PlanBranch turns each branch's record, profile, line, files and
 * ECRs into BatchJobs. A step that cannot go ahead adds a BatchProblem to the plan, or a text to a
 * job's problems, and planning goes on with the next branch or ECR. Each job carries exclusive
 * keys naming the port, folder, address or branch folder it needs.
 */
#include "BatchPlan.h"

#include "CCutilProfile.h"
#include "CDefBrnInfo.h"
#include "CJexCtrlApi.h"
#include "EcrFileRecords.h"
#include "EcrTransferPlan.h"
#include "JexPath.h"
#include "JexSerialPort.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// The journal file taken when a journal run gives no --files.
constexpr int kJournalFile = 58;

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// A path counts only if it is a regular file that an ifstream can open. A folder or a missing path
// gives false without throwing, since the error_code overload is used.
bool Readable(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    std::ifstream in(path, std::ios::binary);
    return in.good();
}

std::optional<int> WholeNumber(const std::string& text, int high)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 0 || value > high)
        return std::nullopt;
    return value;
}

// "FILE047P.TXT" or "FILE047P.DAT", any letter case: 47.
std::optional<int> NumberOfName(const std::string& text)
{
    // Checks the fixed shape first: twelve characters, "FILE", a 'P' at index 7, and a .TXT or
    // .DAT ending. The three characters in between must then read as 0..999, so "file047p.dat"
    // gives 47 and "FILE4xxP.TXT" gives nothing.
    if (text.size() != 12 || !EqualNoCase(text.substr(0, 4), "FILE") || std::toupper((unsigned char)text[7]) != 'P' ||
        !(EqualNoCase(text.substr(8), ".TXT") || EqualNoCase(text.substr(8), ".DAT")))
        return std::nullopt;
    return WholeNumber(text.substr(4, 3), 999);
}

struct FileChoice {
    std::vector<int> files;
    std::vector<std::string> problems;
};

// The files a token list names on one branch's model, for a send or a receive.
FileChoice ProgramFiles(const BatchOptions& options, const std::string& branch, const std::string& model)
{
    FileChoice choice;
    std::vector<_ECRFile_Information> known;
    CJexCtrlApi().GetECRFileList(0, branch, known);
    const bool send = options.command == BatchCommand::Send;
    const std::uint32_t deny = send ? ECRFILE_DENY_SEND : ECRFILE_DENY_RECEIVE;
    // Refuses a file whose deny flags bar the current direction and adds each other file once, so
    // a file named both by number and by title appears once.
    auto add = [&](const _ECRFile_Information& file) {
        if (file.denyFlags & deny) {
            choice.problems.push_back("file " + std::to_string(file.fileNo) + " may not be " +
                                      (send ? "sent to " : "received from ") + branch);
            return;
        }
        if (std::find(choice.files.begin(), choice.files.end(), file.fileNo) == choice.files.end())
            choice.files.push_back(file.fileNo);
    };
    for (const std::string& token : options.files) {
        if (EqualNoCase(token, "all")) {
            // As "Select all files" of the transfer dialog: the files that may be moved (on a
            // send, those in the program folder), without the all-data file.
            std::vector<_ECRFile_Information> all;
            CJexCtrlApi().GetECRFileList(send ? ECRFILE_FILTER_SEND | ECRFILE_FILTER_PRESENT : ECRFILE_FILTER_RECEIVE,
                                         branch, all);
            for (const auto& file : all)
                if (file.fileNo != 90)
                    add(file);
            continue;
        }
        // A token is read first as a plain number up to 32767, then as a FILEnnnP name. Only when
        // both fail is it matched against titles, ignoring case, so a title made only of digits is
        // looked up as a number.
        std::optional<int> number = WholeNumber(token, 32767);
        if (!number)
            number = NumberOfName(token);
        const auto found = std::find_if(known.begin(), known.end(), [&](const _ECRFile_Information& file) {
            return number ? file.fileNo == *number : EqualNoCase(file.title, token);
        });
        if (found == known.end()) {
            choice.problems.push_back(number ? "the model " + model + " has no file " + std::to_string(*number)
                                             : "the model " + model + " has no file called \"" + token + "\"");
            continue;
        }
        add(*found);
    }
    return choice;
}

FileChoice JournalFiles(const BatchOptions& options)
{
    FileChoice choice;
    if (options.files.empty()) {
        choice.files.push_back(kJournalFile);
        return choice;
    }
    for (const std::string& token : options.files) {
        const std::optional<int> number = WholeNumber(token, 9999);
        // Journal tokens are numbers only, 1..9999. Names and titles are refused, and repeats are
        // dropped.
        if (!number || *number == 0)
            choice.problems.push_back("\"" + token + "\" is not a journal file number (1 to 9999)");
        else if (std::find(choice.files.begin(), choice.files.end(), *number) == choice.files.end())
            choice.files.push_back(*number);
    }
    return choice;
}

// The files of a send that are not in the branch's program folder, each reported by its path
// and left out.
void LeaveOutMissing(const std::string& branch, const std::string& profilePath, FileChoice& choice)
{
    std::string folder;
    // If the program folder cannot be found, the choice is left as it is and no file is checked.
    if (!CJexCtrlApi().GetBrnFolPath(branch, DEFBS_ENV_FOLDER_PROGRAM, folder))
        return;
    CWordArray dataFiles;
    CCutilProfile(profilePath).GetDataFiles(dataFiles);
    std::vector<int> kept;
    for (int number : choice.files) {
        // A file the profile lists as a data file is looked for under its data name, and any other
        // under its text name, both as TransferLocalName builds them.
        const bool data = std::find(dataFiles.begin(), dataFiles.end(), std::uint16_t(number)) != dataFiles.end();
        const std::string path =
            JexJoinPath(folder, TransferLocalName(std::int16_t(number), data ? TransferMode::Data : TransferMode::Text));
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error))
            kept.push_back(number);
        else
            choice.problems.push_back("Not Found " + path);
    }
    // Kept files stay in their chosen order. A send whose files are all missing ends with an empty
    // list and one problem per file, and its job is still planned.
    choice.files = kept;
}

std::vector<std::string> SelectedBranches(const BatchOptions& options, BatchPlan& plan)
{
    CDefBrnInfo list;
    CStringList names;
    list.GetBrnList(nullptr, names);
    std::vector<std::string> chosen;
    if (!options.branches.empty()) {
        // Each wanted name is matched ignoring case and replaced by the list's own spelling. A
        // name not in the list becomes a branch-level problem.
        for (const std::string& wanted : options.branches) {
            const auto found = std::find_if(names.begin(), names.end(),
                                            [&](const std::string& name) { return EqualNoCase(name, wanted); });
            if (found == names.end())
                plan.problems.push_back({wanted, 0, "no branch \"" + wanted + "\" in the branch list " +
                                                        list.GetBrnDefPath()});
            else
                chosen.push_back(*found);
        }
    } else {
        // With no --branch, that is with --all-branches or with --model alone, every listed branch
        // is a candidate.
        chosen.assign(names.begin(), names.end());
    }
    if (options.models.empty())
        return chosen;
    std::vector<std::string> ofModel;
    for (const std::string& branch : chosen) {
        _BranchDefinition_ManagementInformation record;
        list.GetBrnInfo(nullptr, branch, record);
        // A branch is kept when its ECR model matches any chosen model, ignoring case. A mismatch
        // is reported only for branches named with --branch; when all branches are taken, the
        // others are skipped silently.
        const bool wanted = std::any_of(options.models.begin(), options.models.end(),
                                        [&](const std::string& model) { return EqualNoCase(model, record.ecrModel); });
        if (wanted)
            ofModel.push_back(branch);
        else if (!options.branches.empty())
            plan.problems.push_back({branch, 0, branch + " runs the model " + record.ecrModel + ", not one chosen with --model"});
    }
    return ofModel;
}

void PlanBranch(const BatchOptions& options, const std::string& branch, BatchPlan& plan)
{
    _BranchDefinition_ManagementInformation record;
    // Each check below returns at its first failure with one branch problem, so a branch gets at
    // most one such reason and no job.
    if (!CDefBrnInfo().GetBrnInfo(nullptr, branch, record)) {
        plan.problems.push_back({branch, 0, "the branch record of " + branch + " cannot be read"});
        return;
    }
    std::string profilePath;
    if (!CCutilProfile().MakeECRInfoPath(branch, profilePath) || !Readable(profilePath)) {
        plan.problems.push_back({branch, 0, "the profile of " + branch + " cannot be read: " +
                                                (profilePath.empty() ? record.ecrModel + ".ini" : profilePath)});
        return;
    }
    const CCutilProfile profile(profilePath);
    // --line overrides the line stored in the profile, for every branch of the run.
    const std::int32_t line = options.line.value_or(profile.GetCommunication());
    // The parser refuses --line cf for a journal; this check catches a branch whose stored line is
    // CF.
    if (options.command == BatchCommand::Journal && line == kTransferLineCF) {
        plan.problems.push_back({branch, 0, branch + " is reached by CF card, which carries no journals: give --line", line});
        return;
    }
    if (line != kTransferLineOnline && line != kTransferLineInline && line != kTransferLineFtp &&
        line != kTransferLineCF) {
        plan.problems.push_back({branch, 0, "no line stored for " + branch + ": give --line"});
        return;
    }

    FileChoice files = options.command == BatchCommand::Journal ? JournalFiles(options)
                                                                : ProgramFiles(options, branch, record.ecrModel);
    if (options.command == BatchCommand::Send)
        LeaveOutMissing(branch, profilePath, files);

    // base holds what every job of the branch shares. The jobs for network ECRs are copies of it,
    // each with its own number, name, address and login.
    BatchJob base;
    base.branch = branch;
    base.model = record.ecrModel;
    base.line = line;
    base.files = files.files;
    base.problems = files.problems;
    // Receives from several ECRs of a branch land in one folder under the same names: one after
    // the other, so that the branch ends with the last ECR's files whole.
    if (options.command == BatchCommand::Journal)
        base.exclusive.push_back("journal:" + profilePath);
    else if (options.command == BatchCommand::Receive)
        base.exclusive.push_back("receive:" + profilePath);

    // Online and CF reach a single ECR through the branch's line, so one job with ecrNo 0 is
    // planned. A given --ecr is not applied and is recorded among that job's problems.
    if (line == kTransferLineOnline || line == kTransferLineCF) {
        if (!options.ecrs.empty())
            base.problems.push_back("--ecr does not apply on the " + BatchLineName(line) +
                                    " line: it reaches the one ECR on the branch's line");
        if (line == kTransferLineOnline) {
            _CommunicationSettings_OnlineInformation online;
            profile.GetBrnCOMSetOnline(branch, online);
            const std::string device = JexSerialDevice(online.comPort);
            // When JexSerialDevice gives nothing for the stored port, the port text itself becomes
            // the address and the exclusive key.
            base.address = device.empty() ? online.comPort : device;
            base.exclusive.push_back("serial:" + base.address);
        } else {
            _CommunicationSettings_CFCardInformation cf;
            profile.GetBrnCOMSetCF(branch, cf);
            base.address = JexNativePath(cf.autoPgmFolder);
            base.exclusive.push_back("cf:" + base.address);
        }
        plan.jobs.push_back(base);
        return;
    }

    std::vector<_BaseDefinition_ConnectECRInformation> ecrs;
    profile.GetBrnCnctInfo(branch, ecrs);
    std::vector<int> wanted = options.ecrs;
    // Without --ecr, every ECR whose inUse has bit 0 set is taken. With --ecr, each number asked
    // for is checked against the profile below.
    if (wanted.empty())
        for (const auto& ecr : ecrs)
            if (ecr.inUse & 1)
                wanted.push_back(ecr.ecrNo);
    if (wanted.empty())
        plan.problems.push_back({branch, 0, "no ECR of " + branch + " is in use on the network", line});
    for (int number : wanted) {
        const auto ecr = std::find_if(ecrs.begin(), ecrs.end(), [&](const auto& e) { return e.ecrNo == number; });
        if (ecr == ecrs.end()) {
            plan.problems.push_back({branch, number, branch + " has no ECR " + std::to_string(number), line});
            continue;
        }
        if (!(ecr->inUse & 1)) {
            plan.problems.push_back(
                {branch, number, "ECR " + std::to_string(number) + " of " + branch + " is not in use", line});
            continue;
        }
        BatchJob job = base;
        job.ecrNo = number;
        job.ecrName = ecr->ecrName;
        job.address = ecr->ipAddress;
        job.loginName = ecr->loginName;
        job.password = ecr->password;
        // On FTP, a port other than kJexNoFtpPort is appended as ":port", so the same host on two
        // ports gives two different net keys.
        if (line == kTransferLineFtp && ecr->ftpPort != kJexNoFtpPort)
            job.address += ":" + std::to_string(ecr->ftpPort);
        // The net key is added to the receive or journal key copied from base, so such jobs wait
        // on each other both per address and per branch.
        job.exclusive.push_back("net:" + job.address);
        plan.jobs.push_back(job);
    }
}

} // namespace

BatchPlan MakeBatchPlan(const BatchOptions& options)
{
    BatchPlan plan;
    CDefBrnInfo list;
    // Without a readable branch list nothing else is tried, and the plan holds this single problem
    // and no jobs.
    if (!Readable(list.GetBrnDefPath())) {
        plan.problems.push_back({"", 0, "the branch list cannot be read: " +
                                            (list.GetBrnDefPath().empty() ? std::string("no Base.ini in this folder")
                                                                          : list.GetBrnDefPath())});
        return plan;
    }
    for (const std::string& branch : SelectedBranches(options, plan))
        PlanBranch(options, branch, plan);
    return plan;
}

std::string BatchFileList(const std::vector<int>& files)
{
    std::string text;
    for (int number : files)
        text += (text.empty() ? "" : ",") + std::to_string(number);
    return text.empty() ? "-" : text;
}

std::string BatchEcrLabel(int ecrNo)
{
    // 0, as used by Online and CF jobs, and any negative number print as "-". Others are padded to
    // two digits, so 3 gives "ECR 03" and 123 gives "ECR 123".
    if (ecrNo <= 0)
        return "-";
    char text[16];
    std::snprintf(text, sizeof text, "ECR %02d", ecrNo);
    return text;
}
