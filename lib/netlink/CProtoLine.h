#pragma once
// The Online (serial) and Inline (TCP) lines: our file-transfer protocol (PROTOCOL.md) on a
// serial device or a TCP connection to the ECR, one session for all files of a call.

#include "CNetLine.h"
#include "proto/CFdStream.h"
#include "proto/CProtoClient.h"

#include <memory>

class CProtoLine final : public CNetLine {
public:
    static std::unique_ptr<CProtoLine> Serial(std::string device, std::uint32_t baudRate);
    static std::unique_ptr<CProtoLine> Tcp(std::string address, std::uint16_t port);

    bool Open(std::string& message) override;
    NetFileStatus Send(const CNetItem& item, std::string& message) override;
    NetFileStatus Receive(const CNetItem& item, std::string& message) override;
    void Close() override;

    static constexpr std::chrono::seconds kConnectTimeout{5};

private:
    CProtoLine() = default;
    static NetFileStatus Status(netproto::CProtoClient::Outcome outcome);

    bool m_serial = false;
    std::string m_where;  // device or address
    std::uint32_t m_baudRate = 0;
    std::uint16_t m_port = 0;
    std::unique_ptr<netproto::CFdStream> m_stream;
    std::unique_ptr<netproto::CProtoClient> m_client;
};
