#pragma once
// CFileStore: the files the analyzer reads and writes, by name. The program works on the
// disk; tests and the fuzzer work on files held in memory.

#include "CByteSink.h"
#include "CByteSource.h"

#include <memory>
#include <string>

class CFileStore {
public:
    virtual ~CFileStore() = default;
    enum class EInputProblem {
        Missing,   // no such file, or it cannot be opened
        NotRegular // a FIFO, a device: never read, since it may never end
    };
    // nullptr when the file cannot be opened for reading or is no regular file (a folder counts
    // as missing); problem, when given, says which.
    [[nodiscard]] virtual std::unique_ptr<CByteSource> OpenInput(const std::string& name,
                                                                 EInputProblem* problem = nullptr) = 0;
    // Whether reports may be written into the folder: a folder that exists, is writable and is
    // no system folder of devices or kernel files.
    [[nodiscard]] virtual bool IsReportFolder(const std::string& folder) = 0;
    // nullptr when the file cannot be created. What is written reaches the name only when the
    // sink is closed; a sink dropped unclosed leaves any old file of that name as it was.
    [[nodiscard]] virtual std::unique_ptr<CByteSink> CreateOutput(const std::string& name) = 0;
    virtual bool Remove(const std::string& name) = 0;
    // Both names exist and are the same file (links included).
    [[nodiscard]] virtual bool SameFile(const std::string& a, const std::string& b) = 0;
};
