#include "CIniFileImage.h"

#include "DefInfoText_p.h"
#include "JexPath.h"
#include "detail/IniText.h"

#include <cstdint>
#include <vector>

// The image keeps the file's bytes and one flat table of views into them: no string or node per
// key, so that loading a model profile of some hundred keys costs little more than reading it.
// Sections and keys are found through an open-addressing index over that table, by a hash of
// their lower-case names.

namespace {

constexpr std::uint32_t kNoSection = ~std::uint32_t(0);

// FNV-1a over the name with its letters in upper case, mixed with the section the name
// belongs to.
std::uint32_t HashName(std::uint32_t section, std::string_view name)
{
    std::uint32_t h = 2166136261u ^ (section * 0x9E3779B9u);
    for (char c : name) {
        h ^= static_cast<unsigned char>(jexdef::AsciiUpper(c));
        h *= 16777619u;
    }
    return h;
}

// A section header (section == kNoSection, number: its place among the headers) or a key of the
// section with that number.
struct Entry {
    std::uint32_t section;
    std::uint32_t number;
    std::uint32_t hash;
    std::string_view name;
    std::string_view value;
    bool hasValue;
};

} // namespace

struct CIniFileImage::Data {
    std::string bytes;
    std::vector<Entry> entries;           // headers and keys in file order
    std::vector<std::uint32_t> index;     // entry number + 1, 0 for a free slot
    std::uint32_t sections = 0;           // sections seen, duplicates included
    std::uint32_t current = kNoSection;   // number of the section whose keys are being read

    // The index slot that holds the name, or the free slot where the probe for it ends.
    std::size_t Slot(std::uint32_t hash, std::uint32_t section, std::string_view name) const;
    // The entry of a name (entry number + 1), or 0.
    std::uint32_t Find(std::uint32_t section, std::string_view name) const;
    const Entry* FindKey(std::string_view section, std::string_view key) const;
    void BuildIndex();
};

std::size_t CIniFileImage::Data::Slot(std::uint32_t hash, std::uint32_t section, std::string_view name) const
{
    const std::size_t mask = index.size() - 1;
    std::size_t slot = hash & mask;
    for (; index[slot] != 0; slot = (slot + 1) & mask) {
        const Entry& e = entries[index[slot] - 1];
        if (e.hash == hash && e.section == section && jexdef::EqualNoCase(e.name, name))
            break;
    }
    return slot;
}

std::uint32_t CIniFileImage::Data::Find(std::uint32_t section, std::string_view name) const
{
    if (index.empty())
        return 0;
    return index[Slot(HashName(section, name), section, name)];
}

// Only the first section of a name, and in it the first key of a name, is ever read: a later one
// is left out of the index.
void CIniFileImage::Data::BuildIndex()
{
    std::size_t size = 16;
    while (size < entries.size() * 2)
        size *= 2;
    index.assign(size, 0);
    for (std::size_t n = 0; n < entries.size(); ++n) {
        const Entry& e = entries[n];
        const std::size_t slot = Slot(e.hash, e.section, e.name);
        if (index[slot] == 0)
            index[slot] = static_cast<std::uint32_t>(n + 1);
    }
}

CIniFileImage::CIniFileImage() : m_data(std::make_unique<Data>()) {}
CIniFileImage::~CIniFileImage() = default;
CIniFileImage::CIniFileImage(CIniFileImage&&) noexcept = default;
CIniFileImage& CIniFileImage::operator=(CIniFileImage&&) noexcept = default;

bool CIniFileImage::Load(std::string_view path)
{
    std::string bytes;
    bool ok = IniText::ReadFile(JexNativePath(path), bytes);
    Parse(std::move(bytes));
    return ok;
}

void CIniFileImage::Parse(std::string bytes)
{
    m_data = std::make_unique<Data>();
    m_data->bytes = std::move(bytes);
    m_data->entries.reserve(m_data->bytes.size() / 16 + 16);
    IniText::WalkCalls calls{
        [](void* context, std::string_view name) {
            Data& d = *static_cast<Data*>(context);
            d.current = d.sections++;
            d.entries.push_back({kNoSection, d.current, HashName(kNoSection, name), name, {}, false});
        },
        [](void* context, std::string_view name, std::string_view value, bool hasValue) {
            Data& d = *static_cast<Data*>(context);
            if (d.current != kNoSection)
                d.entries.push_back({d.current, 0, HashName(d.current, name), name, value, hasValue});
        },
    };
    IniText::Walk(m_data->bytes, calls, m_data.get());
    m_data->BuildIndex();
}

const Entry* CIniFileImage::Data::FindKey(std::string_view section, std::string_view key) const
{
    const std::uint32_t header = Find(kNoSection, IniText::LookupName(section));
    if (header == 0)
        return nullptr;
    const std::uint32_t n = Find(entries[header - 1].number, IniText::LookupName(key));
    return n == 0 ? nullptr : &entries[n - 1];
}

bool CIniFileImage::GetIniFileString(std::string_view section, std::string_view key, std::string& text) const
{
    text.clear();
    const Entry* e = m_data->FindKey(section, key);
    if (!e || !e->hasValue)
        return false;
    text.assign(IniText::ReaderValue(e->value));
    return !text.empty();
}

bool CIniFileImage::GetIniFileValue(std::string_view section, std::string_view key, int& value) const
{
    value = 0;
    std::string text;
    if (!GetIniFileString(section, key, text))
        return false;
    value = JexAtoi(text);
    return true;
}

void CIniFileImage::GetIniFileKeyList(std::string_view section, CStringList& keys) const
{
    IniText::ListKeys(m_data->bytes, section, keys, IniText::kMaxKeyListBlock);
}

bool CIniFileImage::HasSection(std::string_view section) const
{
    return m_data->Find(kNoSection, IniText::LookupName(section)) != 0;
}
