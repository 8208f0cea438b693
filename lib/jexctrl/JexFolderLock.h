#pragma once
// An exclusive lock on a folder between programs (flock on the folder itself, so no lock file is
// ever left behind). The INI engine holds it on a file's folder while it reads, changes and
// replaces the file; the check window editors hold it on a branch's program folder while they
// write the image and table files that belong together.
//
// The lock is taken without blocking and tried again until the wait is over, so that a program
// that holds it (or hangs with it) cannot stop another for ever. Only a lock held by another
// holder is waited for; any other failure (no lock support on a network file system) is final.
// Two locks on one folder in one program exclude each other too.

#include <chrono>
#include <string>

class JexFolderLock {
public:
    JexFolderLock(const std::string& folder, std::chrono::milliseconds wait);
    ~JexFolderLock();
    JexFolderLock(const JexFolderLock&) = delete;
    JexFolderLock& operator=(const JexFolderLock&) = delete;

    bool Locked() const { return m_locked; }
    // Why the lock is not held (errno: EWOULDBLOCK when another held it all the wait).
    int Error() const { return m_error; }

private:
    int m_fd = -1;
    bool m_locked = false;
    int m_error = 0;
};
