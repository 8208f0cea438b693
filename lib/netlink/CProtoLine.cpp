/*
 * Drives the file-transfer protocol over a serial device or a TCP connection. The factories only
 * store where to connect. Open makes the descriptor, wraps it in a stream and a protocol client,
 * hooks the caller's progress into both and greets the ECR. After that, Send and Receive each move
 * one file through the same client, and Close says goodbye and drops both. Send and Receive need
 * Open to have succeeded.
 */
#include "CProtoLine.h"

#include "CNetProgress.h"
#include "LocalFiles.h"
#include "proto/NetEndpoints.h"

#include <unistd.h>

std::unique_ptr<CProtoLine> CProtoLine::Serial(std::string device, std::uint32_t baudRate) {
    std::unique_ptr<CProtoLine> line(new CProtoLine);
    line->m_serial = true;
    line->m_where = std::move(device);
    line->m_baudRate = baudRate;
    return line;
}

std::unique_ptr<CProtoLine> CProtoLine::Tcp(std::string address, std::uint16_t port) {
    std::unique_ptr<CProtoLine> line(new CProtoLine);
    line->m_where = std::move(address);
    line->m_port = port;
    return line;
}

bool CProtoLine::Open(std::string& message) {
    netproto::LinkTiming timing;
    // The stop check asks the progress object, so the TCP connect and the stream's waits can end
    // early when the caller stops. Without progress, no check is installed.
    std::function<bool()> stop;
    if (m_progress)
        stop = [progress = m_progress] { return progress->Stop(); };
    int fd = -1;
    if (m_serial) {
        fd = netproto::OpenSerial(m_where, m_baudRate, message);
        // Ten bits a byte on the wire; blocks of about a second at 9600 baud.
        timing.bytesPerSecond = m_baudRate / 10;
        timing.chunk = 1024;
    } else {
        fd = netproto::ConnectTcp(m_where, m_port, netproto::Clock::now() + kConnectTimeout, message, stop);
    }
    if (fd < 0)
        return false;
    m_stream = std::make_unique<netproto::CFdStream>(fd, !m_serial);
    if (stop)
        m_stream->SetStopCheck(stop);
    m_client = std::make_unique<netproto::CProtoClient>(*m_stream, timing);
    if (m_progress)
        m_client->SetBytesHook([progress = m_progress](std::uint64_t done, std::uint64_t total) {
            progress->Bytes(static_cast<long long>(done), static_cast<long long>(total));
        });
    // A failed greeting drops both the client and the stream, so a later Close finds no session to
    // end.
    if (m_client->Hello(message) != netproto::CProtoClient::Outcome::Ok) {
        message = "the ECR at " + m_where + " does not answer: " + message;
        m_client.reset();
        m_stream.reset();
        return false;
    }
    return true;
}

// Any outcome other than Ok or FileFailed counts as a lost line, which makes Run end the call.
NetFileStatus CProtoLine::Status(netproto::CProtoClient::Outcome outcome) {
    switch (outcome) {
    case netproto::CProtoClient::Outcome::Ok: return NetFileStatus::Moved;
    case netproto::CProtoClient::Outcome::FileFailed: return NetFileStatus::Failed;
    case netproto::CProtoClient::Outcome::LinkLost: break;
    }
    return NetFileStatus::LineLost;
}

NetFileStatus CProtoLine::Send(const CNetItem& item, std::string& message) {
    // A local file that cannot be opened fails only this item, and the line stays open for the
    // rest.
    const int fd = OpenLocalForSend(item.localPath, message);
    if (fd < 0)
        return NetFileStatus::Failed;
    const auto outcome = m_client->PutFile(fd, item.ecrName, item.allData, message);
    ::close(fd);
    return Status(outcome);
}

NetFileStatus CProtoLine::Receive(const CNetItem& item, std::string& message) {
    CLocalTarget target;
    // The local target is begun before the ECR is asked, so a local path that cannot be written
    // fails the item without any traffic.
    if (!target.Begin(item.localPath, message))
        return NetFileStatus::Failed;
    return Status(m_client->GetFile(item.ecrName, target.Writer(), true, message));
}

void CProtoLine::Close() {
    // Bye is sent only when Open got as far as a greeting; after a failed Open, Close just resets.
    if (m_client)
        m_client->Bye();
    m_client.reset();
    m_stream.reset();
}
