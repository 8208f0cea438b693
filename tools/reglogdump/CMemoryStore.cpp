/*
 * Keeps the analyzer's files as strings in the public map `files`. An input is opened by copying
 * its string into a source, so later writes to that name leave the open reader unchanged. An
 * output collects every write in memory and puts it into the map only on Close, so a sink dropped
 * unclosed leaves the old entry as it was. The maps readOnly, special and closedFolders are
 * checked by key only; their bool values are never read.
 */
#include "CMemoryStore.h"

namespace {

class CStoredSource final : public CByteSource {
public:
    explicit CStoredSource(std::string bytes) : m_bytes(std::move(bytes)), m_source(m_bytes) {}
    std::ptrdiff_t Read(char* buffer, std::size_t size) override
    {
        return m_source.Read(buffer, size);
    }

private:
    std::string m_bytes; // a copy, so that writing the same name meanwhile changes nothing
    CMemorySource m_source;
};

class CStoredSink final : public CByteSink {
public:
    CStoredSink(std::map<std::string, std::string>& files, std::string name)
        : m_files(files), m_name(std::move(name)) {}
    bool Write(const char* data, std::size_t size) override
    {
        m_pending.append(data, size);
        return true;
    }
    bool Close() override
    {
        // Creates or replaces the entry as a whole: writes from two sinks for one name are never
        // mixed, and the sink closed last wins.
        m_files[m_name] = std::move(m_pending);
        // A moved-from string has no guaranteed contents, so it is cleared; a second Close then
        // stores an empty file.
        m_pending.clear();
        return true;
    }

private:
    std::map<std::string, std::string>& m_files;
    std::string m_name;
    std::string m_pending;
};

} // namespace

std::unique_ptr<CByteSource> CMemoryStore::OpenInput(const std::string& name, EInputProblem* problem)
{
    if (problem)
        *problem = special.count(name) != 0 ? EInputProblem::NotRegular : EInputProblem::Missing;
    const auto it = files.find(name);
    // A special name fails even when `files` holds bytes for it, as a FIFO would be refused on
    // disk.
    if (it == files.end() || special.count(name) != 0)
        return nullptr;
    return std::make_unique<CStoredSource>(it->second);
}

std::unique_ptr<CByteSink> CMemoryStore::CreateOutput(const std::string& name)
{
    // Any name not listed in readOnly can be created, whatever its folder.
    if (readOnly.count(name) != 0)
        return nullptr;
    return std::make_unique<CStoredSink>(files, name);
}

bool CMemoryStore::IsReportFolder(const std::string& folder)
{
    // Only folders listed in closedFolders refuse reports; a folder needs no file in `files` to
    // count.
    return closedFolders.count(folder) == 0;
}

bool CMemoryStore::Remove(const std::string& name)
{
    return files.erase(name) != 0;
}

bool CMemoryStore::SameFile(const std::string& a, const std::string& b)
{
    // Equal spelling is the only sameness held in memory; there are no links, so two different
    // names are never the same file.
    return a == b && files.count(a) != 0;
}
