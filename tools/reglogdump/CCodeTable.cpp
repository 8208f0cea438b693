/*
 * Builds the two lookups once: a zero-padded copy of each text at its entry's index, and a dense
 * array over the key range giving each key's first entry index, -1 for gaps.
 */
#include "CCodeTable.h"

#include <algorithm>
#include <cassert>
#include <cstring>

CCodeTable::CCodeTable(std::span<const SCodeEntry> entries) : m_entries(entries)
{
    if (entries.empty())
        return;
    m_texts.resize(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string_view text = entries[i].text;
        assert(text.size() <= kMaxText);
        const std::size_t size = std::min(text.size(), kMaxText);
        std::memcpy(m_texts[i].bytes.data(), text.data(), size);
        m_texts[i].size = std::uint8_t(size);
    }
    const auto [lo, hi] = std::minmax_element(entries.begin(), entries.end(),
        [](const SCodeEntry& a, const SCodeEntry& b) { return a.key < b.key; });
    m_min = lo->key;
    // Keys 5 to 9 give 5 slots; the 64-bit difference keeps widely spread keys from overflowing.
    m_first.assign(std::size_t(std::int64_t(hi->key) - lo->key + 1), std::int16_t(-1));
    // Walking backwards lets the earlier of two equal keys overwrite the later one.
    for (std::size_t i = entries.size(); i-- > 0;)
        m_first[std::size_t(std::int64_t(entries[i].key) - m_min)] = std::int16_t(i);
}
