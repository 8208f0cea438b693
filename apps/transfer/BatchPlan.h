#pragma once
// What a batch transfer will do, worked out from the installation before anything moves: one
// job per ECR to reach, with the branch's stored line and address, the files resolved against
// the branch's model, and the resources it must have to itself (a serial port, a CF folder, an
// ECR's address, a branch's journal folder). What cannot be done (an unknown branch or ECR, a
// file the model does not have, a missing local file, a profile that cannot be read) becomes a
// problem of its own ECR or branch; the rest of the run goes on without it.

#include "BatchOptions.h"

#include <cstdint>
#include <string>
#include <vector>

struct BatchJob {
    std::string branch;
    std::string model;
    std::int32_t line = 0;
    int ecrNo = 0;  // 0 on Online and CF: the branch's line reaches the one ECR on it
    std::string ecrName;
    std::string address;  // IP address, serial device or CF folder, for the operator
    std::string loginName;
    std::string password;
    std::vector<int> files;
    // Jobs that share a key never run at the same time.
    std::vector<std::string> exclusive;
    // What was left out of this ECR's transfer; the ECR counts as failed when there is any.
    std::vector<std::string> problems;
};

// A branch or ECR that is not reached at all, and why.
struct BatchProblem {
    std::string branch;
    int ecrNo = 0;
    std::string message;
    std::int32_t line = 0;  // 0 when not known
};

struct BatchPlan {
    std::vector<BatchJob> jobs;
    std::vector<BatchProblem> problems;
};

// Reads the installation of the current folder.
BatchPlan MakeBatchPlan(const BatchOptions& options);

// "1,2,47"
std::string BatchFileList(const std::vector<int>& files);
// "ECR 03" or "-" for the branch's one line.
std::string BatchEcrLabel(int ecrNo);
