#pragma once
// The CF card line: files are copied between the PC and the branch's CF card folder. A copy
// on either side appears under its name only when it is whole and on the card or disk (the
// card may be pulled out right after the transfer).

#include "CNetLine.h"
#include "proto/CSafeFolder.h"

class CCfLine final : public CNetLine {
public:
    explicit CCfLine(std::string folder) : m_path(std::move(folder)) {}
    bool Open(std::string& message) override;
    NetFileStatus Send(const CNetItem& item, std::string& message) override;
    NetFileStatus Receive(const CNetItem& item, std::string& message) override;

private:
    std::string m_path;
    netproto::CSafeFolder m_folder;
};

// Copies an open file into a writer; false with a message on a read or write failure, or when
// the caller's progress (if any) asks to stop.
bool CopyFdToWriter(int fd, netproto::CAtomicWriter& writer, std::string& message, CNetProgress* progress = nullptr);
