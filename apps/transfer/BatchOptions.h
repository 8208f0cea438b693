#pragma once
// The command line of Jex_Transfer, the head office's batch transfer: which command, which
// branches and ECRs, which files, and how the run goes. Parsing is separate from running so
// that every refusal is a plain message (exit status 2) before anything is touched.
//
//   Jex_Transfer send|receive|journal (--branch NAME[,NAME...] | --all-branches) [--model MODEL]
//                [--line online|inline|ftp|cf] [--ecr N[,N...]] [--files LIST]
//                [--parallel N] [--retry N] [--pause SECONDS] [--timeout SECONDS]
//                [--json] [--dry-run]

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class BatchCommand { Send, Receive, Journal };

enum BatchExit { kBatchOk = 0, kBatchFailed = 1, kBatchUsage = 2 };

struct BatchOptions {
    BatchCommand command = BatchCommand::Send;
    std::vector<std::string> branches;  // as given, in order, without repeats
    bool allBranches = false;
    std::vector<std::string> models;
    std::optional<std::int32_t> line;  // 1 Online, 2 Inline, 4 FTP, 5 CF card; none: each branch's stored line
    std::vector<int> ecrs;             // empty: every ECR in use on the branch
    std::vector<std::string> files;    // numbers, "FILE001P.TXT" names, titles, or "all"
    int parallel = 4;
    int retries = 0;
    int pauseSeconds = 30;
    int timeoutSeconds = 900;  // one attempt on one ECR; 0: none
    bool json = false;
    bool dryRun = false;
    bool help = false;
};

// False with a message naming the offending argument.
[[nodiscard]] bool ParseBatchOptions(const std::vector<std::string>& args, BatchOptions& options, std::string& message);
const char* BatchUsage();
const char* BatchCommandName(BatchCommand command);
// "online", "inline", "ftp", "cf" (another number as it is).
std::string BatchLineName(std::int32_t line);
