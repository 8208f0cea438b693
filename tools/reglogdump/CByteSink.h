#pragma once
// CByteSink: where a report goes. A sink holds nothing on disk under its final name until
// Close succeeds, so a report that fails half way never leaves a half-written file behind.

#include <cstddef>
#include <string>

class CByteSink {
public:
    virtual ~CByteSink() = default;
    [[nodiscard]] virtual bool Write(const char* data, std::size_t size) = 0;
    // Puts the written bytes in place under the sink's name; false when that failed.
    [[nodiscard]] virtual bool Close() = 0;
};

// A sink that collects the bytes in a string owned by the caller.
class CMemorySink final : public CByteSink {
public:
    explicit CMemorySink(std::string& target) : m_target(target) {}
    bool Write(const char* data, std::size_t size) override
    {
        m_pending.append(data, size);
        return true;
    }
    bool Close() override
    {
        m_target = std::move(m_pending);
        m_pending.clear();
        return true;
    }

private:
    std::string& m_target;
    std::string m_pending;
};
