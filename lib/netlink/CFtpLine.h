#pragma once
// The FTP line: files go to and come from the ECR's FTP service (its IP address, port, login
// and password), over one connection for all files of a call.

#include "CNetLine.h"

#include <cstdint>

class CFtpLine final : public CNetLine {
public:
    CFtpLine(std::string address, std::uint16_t port, std::string login, std::string password);
    ~CFtpLine() override;
    bool Open(std::string& message) override;
    NetFileStatus Send(const CNetItem& item, std::string& message) override;
    NetFileStatus Receive(const CNetItem& item, std::string& message) override;
    void Close() override;

    // Limits that end a transfer with a dead, silent or trickling server within 15 seconds.
    static constexpr long kConnectTimeoutMs = 5000;
    static constexpr long kResponseTimeoutS = 5;
    // The low-speed rule: a transfer that moves fewer than kLowSpeedBytesPerS bytes a second
    // for kLowSpeedTimeS seconds in a row (a stalled one among them) ends with a failure. The
    // speed is libcurl's average over the last few seconds, so a transfer that stops dead
    // ends about ten seconds later.
    static constexpr long kLowSpeedBytesPerS = 100;
    static constexpr long kLowSpeedTimeS = 5;

private:
    std::string Url(const std::string& name) const;
    NetFileStatus Finish(int code, const char* error, std::string& message);
    // `upload` and `size` (-1: unknown) say what the bytes reported to the caller's progress are.
    int Perform(bool upload, long long size);

    std::string m_address;
    std::uint16_t m_port;
    std::string m_login;
    std::string m_password;
    void* m_curl = nullptr;
    void* m_multi = nullptr;
};
