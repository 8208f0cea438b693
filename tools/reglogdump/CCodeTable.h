#pragma once
// CCodeTable: one of the analyzer's fixed code lists, turning ECR codes into texts.

#include <array>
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
    // Texts are at most this long.
    static constexpr std::size_t kMaxText = 63;

    // A text padded with zero bytes to a fixed size, so that a report row copies it with one
    // fixed-size copy and then moves on by its real length.
    struct SText {
        std::array<char, kMaxText + 1> bytes{};
        std::uint8_t size = 0;
        [[nodiscard]] std::string_view View() const noexcept { return {bytes.data(), size}; }
    };

    explicit CCodeTable(std::span<const SCodeEntry> entries);

    // The first pair whose key equals value, or nullptr.
    [[nodiscard]] const SCodeEntry* Find(std::int32_t value) const noexcept
    {
        const int index = IndexOf(value);
        return index < 0 ? nullptr : &m_entries[std::size_t(index)];
    }
    // The text of that pair in its padded form, or nullptr.
    [[nodiscard]] const SText* FindText(std::int32_t value) const noexcept
    {
        const int index = IndexOf(value);
        return index < 0 ? nullptr : &m_texts[std::size_t(index)];
    }

    [[nodiscard]] std::span<const SCodeEntry> Entries() const noexcept { return m_entries; }

private:
    [[nodiscard]] int IndexOf(std::int32_t value) const noexcept
    {
        // A dense index over the key range keeps a lookup per log row at a single load;
        // the logs run to millions of rows.
        const std::int64_t slot = std::int64_t(value) - m_min;
        if (slot < 0 || slot >= std::int64_t(m_first.size()))
            return -1;
        return m_first[std::size_t(slot)];
    }

    std::span<const SCodeEntry> m_entries;
    std::vector<SText> m_texts;
    std::int32_t m_min = 0;
    std::vector<std::int16_t> m_first;
};
