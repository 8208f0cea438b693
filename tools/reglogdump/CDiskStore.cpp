#include "CDiskStore.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <cstdint>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class CFdSource final : public CByteSource {
public:
    explicit CFdSource(int fd) : m_fd(fd) {}
    ~CFdSource() override
    {
        if (m_map)
            ::munmap(m_map, m_mapSize);
        ::close(m_fd);
    }

    // A regular file is mapped rather than copied into the reader's buffers: the logs run to
    // hundreds of megabytes, and the copy out of the page cache is most of the cost of reading.
    bool Whole(std::string_view& bytes) override
    {
        struct stat st {};
        if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
            std::uint64_t(st.st_size) > std::uint64_t(SIZE_MAX / 2) || ::lseek(m_fd, 0, SEEK_CUR) != 0)
            return false;
        void* map = ::mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, m_fd, 0);
        if (map == MAP_FAILED)
            return false;
        ::madvise(map, std::size_t(st.st_size), MADV_SEQUENTIAL);
        m_map = map;
        m_mapSize = std::size_t(st.st_size);
        bytes = std::string_view(static_cast<const char*>(map), m_mapSize);
        return true;
    }
    CFdSource(const CFdSource&) = delete;
    CFdSource& operator=(const CFdSource&) = delete;

    std::ptrdiff_t Read(char* buffer, std::size_t size) override
    {
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, size);
            if (got >= 0 || errno != EINTR)
                return got < 0 ? -1 : std::ptrdiff_t(got);
        }
    }

private:
    int m_fd;
    void* m_map = nullptr;
    std::size_t m_mapSize = 0;
};

class CFdSink final : public CByteSink {
public:
    CFdSink(int fd, std::string temp, std::string target)
        : m_fd(fd), m_temp(std::move(temp)), m_target(std::move(target)) {}
    ~CFdSink() override
    {
        if (m_fd >= 0) {
            ::close(m_fd);
            ::unlink(m_temp.c_str());
        }
    }
    CFdSink(const CFdSink&) = delete;
    CFdSink& operator=(const CFdSink&) = delete;

    bool Write(const char* data, std::size_t size) override
    {
        while (size != 0 && m_fd >= 0) {
            const ssize_t put = ::write(m_fd, data, size);
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            data += put;
            size -= std::size_t(put);
        }
        return m_fd >= 0;
    }

    bool Close() override
    {
        if (m_fd < 0)
            return false;
        const int fd = m_fd;
        m_fd = -1;
        const bool closed = ::close(fd) == 0;
        if (!closed || ::rename(m_temp.c_str(), m_target.c_str()) != 0) {
            ::unlink(m_temp.c_str());
            return false;
        }
        return true;
    }

private:
    int m_fd;
    std::string m_temp;
    std::string m_target;
};

} // namespace

std::unique_ptr<CByteSource> CDiskStore::OpenInput(const std::string& name, EInputProblem* problem)
{
    if (problem)
        *problem = EInputProblem::Missing;
    // Opened without waiting: opening a FIFO would otherwise wait for a writer.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (problem && !S_ISDIR(st.st_mode))
            *problem = EInputProblem::NotRegular;
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return std::make_unique<CFdSource>(fd);
}

bool CDiskStore::IsReportFolder(const std::string& folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || ::access(folder.c_str(), W_OK | X_OK) != 0)
        return false;
    // The folders of devices and kernel files take writes from the superuser, but a report
    // has no business there ("RegLogDump /dev/stdin" would write into /dev).
    char* real = ::realpath(folder.c_str(), nullptr);
    if (!real)
        return false;
    const std::string path(real);
    std::free(real);
    auto within = [&path](const std::string& system) {
        return path == system || path.starts_with(system + "/");
    };
    if (within("/dev/shm"))
        return true;
    return !within("/dev") && !within("/proc") && !within("/sys");
}

std::unique_ptr<CByteSink> CDiskStore::CreateOutput(const std::string& name)
{
    // A target that exists but is no regular file (a folder, a device) is not replaced.
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return nullptr;
    // The temporary file sits in the target's folder, so that the rename stays on one file
    // system; its own short name keeps it clear of the longest names a folder allows.
    const std::size_t slash = name.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = folder + ".RegLogDump-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(counter++) + ".tmp";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return std::make_unique<CFdSink>(fd, temp, name);
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

bool CDiskStore::Remove(const std::string& name)
{
    return ::unlink(name.c_str()) == 0;
}

bool CDiskStore::SameFile(const std::string& a, const std::string& b)
{
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}
