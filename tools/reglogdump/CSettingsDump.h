#pragma once
// CSettingsDump: reads a settings dump (file 90), the concatenation of many ECR files each
// with its own header lines, and collects what its reports need: the record count of each
// file, the network settings, and the operation log records of file 999.

#include "CByteSink.h"
#include "CByteSource.h"
#include "CNetworkSettings.h"
#include "COutBuffer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CSettingsDump {
public:
    // Files beyond this many in one dump are not counted.
    static constexpr std::size_t kMaxFiles = 300;

    // Called when file 999 first starts; returns where its extract goes, or nullptr when
    // that cannot be created. The sink stays the caller's.
    using ExtractOpener = std::function<CByteSink*()>;

    // False when the dump could not be read to its end.
    [[nodiscard]] bool Read(CByteSource& in, const ExtractOpener& openExtract);

    // The dump's comment names it ("P0090" at position 7 of its first line).
    [[nodiscard]] bool NamedAsDump() const noexcept { return m_namedAsDump; }
    // File 999 started and its extract was asked for.
    [[nodiscard]] bool HasExtract() const noexcept { return m_extractAsked; }
    // The extract could not be created or written.
    [[nodiscard]] bool ExtractFailed() const noexcept { return m_extractFailed; }

    // The number of the last record line of a file; 0 when the file is not in the dump.
    [[nodiscard]] std::int32_t Count(std::int32_t file) const noexcept;
    [[nodiscard]] bool Contains(std::int32_t file) const noexcept;
    [[nodiscard]] const CNetworkSettings& Network() const noexcept { return m_network; }

    // The memory allocation report: record counts per file, the period copies of the
    // totals files side by side.
    void WriteMemoryAllocation(COutBuffer& out) const;

private:
    void StartFile(std::int32_t file, const ExtractOpener& openExtract);
    void Extract(const class CDumpRecord& record);

    bool m_namedAsDump = false;
    std::int32_t m_file = 0;
    // (file number, count); -1 when the current file was past the limit.
    std::vector<std::pair<std::int32_t, std::int32_t>> m_files;
    std::ptrdiff_t m_entry = -1;
    CNetworkSettings m_network;
    int m_extractStarts = 0;
    bool m_extractAsked = false;
    bool m_extractFailed = false;
    std::unique_ptr<COutBuffer> m_extract;
};
