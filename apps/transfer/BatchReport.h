#pragma once
// What a batch transfer tells a person and a script: the live line of each running ECR on a
// terminal, the summary table at the end, one JSON object per ECR with --json, and the line
// each branch's transfer log gets.

#include "BatchOptions.h"
#include "BatchPlan.h"

#include <string>
#include <vector>

// One ECR's outcome (or plan, on a dry run).
struct BatchRow {
    std::string branch;
    int ecrNo = 0;
    std::string ecrName;
    std::int32_t line = 0;
    std::string address;
    std::vector<int> files;
    std::string result;  // "ok", "failed", or "planned" on a dry run
    std::string message;
    double seconds = 0;
    int attempts = 0;
};

std::string BatchTable(const std::vector<BatchRow>& rows);
std::string BatchJsonLine(BatchCommand command, const BatchRow& row);
// "Eastgate  ECR 03 Kiosk  inline  send 3 files  4.2 s" and what the ECR is doing.
std::string BatchProgressLine(BatchCommand command, const BatchRow& row, const std::string& doing);
// "2026-12-13 01:02:03 Jex_Transfer send ECR 3 inline files 1,47: ok" (no line end).
std::string BatchLogLine(BatchCommand command, const BatchRow& row, const std::string& when);
// The message of a row: its problems, then the library's message, then the engine's.
std::string BatchMessage(const std::vector<std::string>& problems, const std::vector<std::string>& library,
                         const std::vector<std::string>& engine);
