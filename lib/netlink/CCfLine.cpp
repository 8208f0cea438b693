/*
 * Copies files between local paths and a card folder. Open readies m_folder from the path given at
 * construction, and Send and Receive then use it. Send reads a file from OpenLocalForSend into a
 * CAtomicWriter begun in m_folder. Receive reads from m_folder into a CLocalTarget. Both move
 * bytes through CopyFdToWriter, which reports progress and honours a stop request.
 */
#include "CCfLine.h"

#include "CNetProgress.h"
#include "LocalFiles.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

bool CopyFdToWriter(int fd, netproto::CAtomicWriter& writer, std::string& message, CNetProgress* progress) {
    std::vector<std::uint8_t> block(256 * 1024);
    long long copied = 0;
    struct stat st {};
    // The size is -1 when unknown, as for a pipe or a failed fstat; progress gets it as the total.
    const long long size = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<long long>(st.st_size) : -1;
    for (;;) {
        // Progress is reported and Stop checked before every read, the first included. So a stop
        // asked before the copy writes nothing, and the last report, before the read that returns
        // 0, carries the full count.
        if (progress) {
            progress->Bytes(copied, size);
            if (progress->Stop()) {
                message = CNetProgress::kStoppedMessage;
                return false;
            }
        }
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
        copied += n;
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
    // The && chain stops at the first failure, so Commit runs only after the whole file was
    // copied, and message holds the first error.
    const bool copied = writer.Begin(m_folder, item.ecrName, message) && CopyFdToWriter(fd, writer, message, m_progress) &&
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
        target.Begin(item.localPath, message) && CopyFdToWriter(fd, target.Writer(), message, m_progress) && target.Commit(message);
    ::close(fd);
    return copied ? NetFileStatus::Moved : NetFileStatus::Failed;
}
