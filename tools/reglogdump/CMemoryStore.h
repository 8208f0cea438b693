#pragma once
// CMemoryStore: the analyzer's files held in memory, by exact name, for tests and the fuzzer.

#include "CFileStore.h"

#include <map>
#include <string>

class CMemoryStore final : public CFileStore {
public:
    std::map<std::string, std::string> files;
    // Names that cannot be created, to try the failure paths.
    std::map<std::string, bool> readOnly;

    // Names that are no regular files (a FIFO, a device).
    std::map<std::string, bool> special;
    // Folders that take no reports; every other folder does.
    std::map<std::string, bool> closedFolders;

    std::unique_ptr<CByteSource> OpenInput(const std::string& name,
                                           EInputProblem* problem = nullptr) override;
    bool IsReportFolder(const std::string& folder) override;
    std::unique_ptr<CByteSink> CreateOutput(const std::string& name) override;
    bool Remove(const std::string& name) override;
    bool SameFile(const std::string& a, const std::string& b) override;
};
