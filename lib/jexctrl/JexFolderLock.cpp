/*
 * Takes an exclusive flock on the folder's own descriptor and retries a busy lock until the wait
 * ends, recording errno of the last failure; the destructor's close drops the lock.
 */
#include "JexFolderLock.h"

#include "JexReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

JexFolderLock::JexFolderLock(const std::string& folder, std::chrono::milliseconds wait)
    : m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (m_fd < 0) {
        m_error = errno;
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (JexSystemFileCalls().flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            m_locked = true;
            return;
        }
        if (errno == EINTR)
            continue;
        // Saved before the deadline check, so a wait that runs out reports EWOULDBLOCK.
        m_error = errno;
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline)
            return;
        std::this_thread::sleep_for(pause);
        // Pauses run 1, 2, 4, 8, 16, then 20 ms each.
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
}

JexFolderLock::~JexFolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);  // closing releases the lock
}
