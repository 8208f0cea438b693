/*
 * Prepares the PC's side of a transfer. A file to send is opened without blocking, checked to be a
 * regular file, then switched back to blocking reads. For a file to receive, the path is split
 * into a folder and a leaf name, the folder is opened, and an atomic writer is started in it.
 */
#include "LocalFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int OpenLocalForSend(const std::string& path, std::string& message) {
    // O_NONBLOCK keeps the open from waiting on something like a FIFO before the regular-file
    // check can refuse it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        message = "cannot open " + path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        message = path + " is not a regular file";
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool CLocalTarget::Begin(const std::string& path, std::string& message) {
    const std::size_t slash = path.find_last_of('/');
    // For example, "out.txt" gives folder "." and name "out.txt", "/out.txt" gives "/", and
    // "a/b/c.txt" gives "a/b" and "c.txt".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!netproto::IsSafeLeafName(name)) {
        message = "cannot receive into " + path + ": not a plain file name";
        return false;
    }
    // The writer is begun only if the folder opened, so a folder failure leaves its own message.
    return m_folder.Open(folder, message) && m_writer.Begin(m_folder, name, message);
}
