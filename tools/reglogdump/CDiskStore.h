#pragma once
// CDiskStore: the analyzer's files on disk.

#include "CFileStore.h"

class CDiskStore final : public CFileStore {
public:
    std::unique_ptr<CByteSource> OpenInput(const std::string& name,
                                           EInputProblem* problem = nullptr) override;
    bool IsReportFolder(const std::string& folder) override;
    // Writes into a temporary file beside the target and renames it over the target on
    // Close, so a report that fails half way leaves the previous one intact.
    std::unique_ptr<CByteSink> CreateOutput(const std::string& name) override;
    bool Remove(const std::string& name) override;
    bool SameFile(const std::string& a, const std::string& b) override;
};
