#pragma once
// What a branch's ECR model offers, as the transfer screens, the program editor, the auto
// program tool and the graphic logo screen list it: its programming files with the permissions
// the branch grants on each, and its print-logo kinds with their sizes.

#include <cstdint>
#include <string>

// Deny flags of a programming file.
enum : std::uint32_t {
    ECRFILE_DENY_RECEIVE = 0x01,
    ECRFILE_DENY_SEND = 0x02,
    ECRFILE_DENY_VIEW = 0x10,
    ECRFILE_DENY_EDIT = 0x20,
};

// Filter flags of CJexCtrlApi::GetECRFileList: each leaves out the files it names.
enum : std::uint32_t {
    ECRFILE_FILTER_RECEIVE = 0x001,      // files that may not be received
    ECRFILE_FILTER_SEND = 0x100,         // files that may not be sent
    ECRFILE_FILTER_VIEW = 0x200,         // files that may not be viewed
    ECRFILE_FILTER_EDIT = 0x400,         // files that may not be edited
    ECRFILE_FILTER_PRESENT = 0x1000000,  // files absent from the branch's program folder
};

// One programming file of a model.
struct _ECRFile_Information {
    std::uint16_t fileNo = 0;
    std::uint32_t textFile = 0;   // 1: program text file (".TXT"); 0: data file (".DAT")
    std::uint32_t denyFlags = 0;  // ECRFILE_DENY_* bits
    std::string title;
    std::string fileName;  // "FILE%03dP.TXT" or "FILE%03dP.DAT"

    bool operator==(const _ECRFile_Information&) const = default;
};

// One print-logo kind of a branch.
struct _ECRPrintLogo_Information {
    std::uint16_t logoNo = 0;
    std::string kindName;  // key of the model's PRTLOGO_ section in the base definition
    std::string name;
    std::uint32_t width = 0;   // dots
    std::uint32_t height = 0;  // dots
    std::uint32_t type = 0;    // 1 or 2

    bool operator==(const _ECRPrintLogo_Information&) const = default;
};
