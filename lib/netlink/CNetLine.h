#pragma once
// One way of moving files between the PC and an ECR (CF card folder, FTP, or our protocol on
// a serial or TCP line), opened once for all files of a call.

#include <string>

class CNetProgress;

// One file to move: the local path is the caller's; the ECR-side name has been checked to
// stay inside the ECR's (or the card's) folder.
struct CNetItem {
    std::string ecrName;
    std::string localPath;
    bool allData = false;
};

enum class NetFileStatus { Moved, Failed, LineLost };

class CNetLine {
public:
    virtual ~CNetLine() = default;
    [[nodiscard]] virtual bool Open(std::string& message) = 0;
    [[nodiscard]] virtual NetFileStatus Send(const CNetItem& item, std::string& message) = 0;
    [[nodiscard]] virtual NetFileStatus Receive(const CNetItem& item, std::string& message) = 0;
    virtual void Close() {}

    // The caller's progress of this call (none: nothing is reported and nothing stops it). A
    // line reports the bytes it moves and asks it whether to stop while it waits; a file that
    // is stopped is dropped like any failed one.
    void SetProgress(CNetProgress* progress) { m_progress = progress; }

protected:
    CNetProgress* m_progress = nullptr;
};
