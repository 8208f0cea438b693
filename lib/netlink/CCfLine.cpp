#include "CCfLine.h"

#include "LocalFiles.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include <vector>

bool CopyFdToWriter(int fd, netproto::CAtomicWriter& writer, std::string& message) {
    std::vector<std::uint8_t> block(256 * 1024);
    for (;;) {
        const ssize_t n = ::read(fd, block.data(), block.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            message = std::string("read error: ") + std::strerror(errno);
            return false;
        }
        if (n == 0)
            return true;
        if (!writer.Write(block.data(), std::size_t(n), message))
            return false;
    }
}

bool CCfLine::Open(std::string& message) {
    if (!m_folder.Open(m_path, message)) {
        message = "CF card folder not available: " + message;
        return false;
    }
    return true;
}

NetFileStatus CCfLine::Send(const CNetItem& item, std::string& message) {
    const int fd = OpenLocalForSend(item.localPath, message);
    if (fd < 0)
        return NetFileStatus::Failed;
    netproto::CAtomicWriter writer;
    const bool copied = writer.Begin(m_folder, item.ecrName, message) && CopyFdToWriter(fd, writer, message) &&
                        writer.Commit(true, message);
    ::close(fd);
    return copied ? NetFileStatus::Moved : NetFileStatus::Failed;
}

NetFileStatus CCfLine::Receive(const CNetItem& item, std::string& message) {
    const int fd = m_folder.OpenRead(item.ecrName, message);
    if (fd < 0)
        return NetFileStatus::Failed;
    CLocalTarget target;
    const bool copied =
        target.Begin(item.localPath, message) && CopyFdToWriter(fd, target.Writer(), message) && target.Commit(message);
    ::close(fd);
    return copied ? NetFileStatus::Moved : NetFileStatus::Failed;
}
