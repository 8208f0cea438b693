#pragma once
// What the name of an ECR file says about it: its number, its kind (program text file, data
// file, report file, file of the FL family) and the profile section that describes it.

#include <cstdint>
#include <string>

// Kinds of file names.
enum : std::int32_t {
    FILEINF_KIND_NONE = -1,
    FILEINF_KIND_PGMTEXT = 0,  // FILEnnnP.TXT
    FILEINF_KIND_PGMDATA = 1,  // FILEnnnP.DAT, the number listed as a data file
    FILEINF_KIND_XZTEXT = 3,   // FILEnnnn.TXT report file
    FILEINF_KIND_XZTITLE = 4,  // FILEnnnn.TTL report file
    FILEINF_KIND_FL = 5,       // FLss??nn.nnn
};

class CFileInf {
public:
    CFileInf() = default;
    virtual ~CFileInf() = default;
    CFileInf(const CFileInf&) = default;
    CFileInf& operator=(const CFileInf&) = default;
    CFileInf(CFileInf&&) = default;
    CFileInf& operator=(CFileInf&&) = default;

    bool operator==(const CFileInf&) const = default;

    std::int32_t fileNo = 0;
    std::int32_t kind = FILEINF_KIND_NONE;
    std::int32_t subNo = 0;
    std::string section;
};
