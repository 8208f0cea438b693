#pragma once
// CCodeTable: one of the analyzer's fixed code lists, turning ECR codes into texts.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

struct SCodeEntry {
    std::int32_t key;
    std::string_view text;
};

// The lists are kept in the ECR documentation's order, duplicates included: several keys
// appear twice, and the pair that comes first is the one the ECR people expect to read.
class CCodeTable {
public:
    explicit CCodeTable(std::span<const SCodeEntry> entries);

    // The first pair whose key equals value, or nullptr.
    [[nodiscard]] const SCodeEntry* Find(std::int32_t value) const noexcept
    {
        // A dense index over the key range keeps a lookup per log row at a single load;
        // the logs run to millions of rows.
        const std::int64_t slot = std::int64_t(value) - m_min;
        if (slot < 0 || slot >= std::int64_t(m_first.size()))
            return nullptr;
        const std::int16_t index = m_first[std::size_t(slot)];
        return index < 0 ? nullptr : &m_entries[std::size_t(index)];
    }

    // The text of the first pair whose key equals value; chars when none does.
    [[nodiscard]] std::string_view TextOr(std::int32_t value, std::string_view chars) const noexcept
    {
        const SCodeEntry* entry = Find(value);
        return entry ? entry->text : chars;
    }

    [[nodiscard]] std::span<const SCodeEntry> Entries() const noexcept { return m_entries; }

private:
    std::span<const SCodeEntry> m_entries;
    std::int32_t m_min = 0;
    std::vector<std::int16_t> m_first;
};
