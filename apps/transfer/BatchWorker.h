#pragma once
// One ECR's transfer, run in a process of its own: Jex_Transfer starts itself with --worker
// for each ECR, hands it the job on its standard input and reads one result line back. The
// transfer engine is made for one window's thread (its messages go through one service per
// process, it loads and releases the communication library around each call, and the
// library's inline port and its last message belong to the process), so ECRs run side by side
// as processes; a transfer that hangs or crashes is stopped by its process id and takes no
// other ECR with it.

#include "BatchOptions.h"
#include "BatchPlan.h"
#include "TransferOutcome.h"

#include <QByteArray>

#include <string>
#include <vector>

// The worker's codes beside the engine's (TransferCodeName): a transfer the engine called a
// success while it left out a file it could not find, a journal that arrived but could not be
// stored, and a job the worker could not read.
inline constexpr std::string_view kBatchIncomplete = "incomplete";
inline constexpr std::string_view kBatchNotStored = "not-stored";
inline constexpr std::string_view kBatchBadJob = "bad-job";

struct BatchWorkerResult {
    std::string code{TransferCodeName(TransferCode::Ok)};  // "ok" and nothing else is a success
    std::vector<std::string> messages;  // what the engine (and the journal's storing) reported
    bool communication = false;         // the library failed on the line: worth another attempt

    bool Succeeded() const { return code == TransferCodeName(TransferCode::Ok); }
};

// The job as the worker reads it (a JSON object; the password never shows in a process list).
QByteArray BatchJobToJson(BatchCommand command, const BatchJob& job);
[[nodiscard]] bool BatchJobFromJson(const QByteArray& bytes, BatchCommand& command, BatchJob& job);

QByteArray BatchResultToJson(const BatchWorkerResult& result);
[[nodiscard]] bool BatchResultFromJson(const QByteArray& bytes, BatchWorkerResult& result);

// The worker's whole run: reads the job from `input`, transfers, and returns the result line.
// Needs a QCoreApplication.
QByteArray RunBatchWorker(const QByteArray& input);
