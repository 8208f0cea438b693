#include "CIniFileImage.h"

#include "JexPath.h"
#include "detail/IniText.h"

#include <unordered_map>
#include <vector>

namespace {

struct Key {
    std::string_view value;
    bool hasValue;
};

struct Section {
    std::unordered_map<std::string, Key> keys;  // by lookup name; the first line of a name
};

constexpr std::size_t kNone = ~std::size_t(0);

} // namespace

struct CIniFileImage::Data {
    std::string bytes;
    std::vector<Section> sections;
    std::unordered_map<std::string, std::size_t> byName;  // lower-case name -> first section
    std::size_t current = kNone;  // the section whose keys are being read
};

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
    IniText::WalkCalls calls{
        [](void* context, std::string_view name) {
            Data& d = *static_cast<Data*>(context);
            auto added = d.byName.try_emplace(IniText::LookupName(name), d.sections.size()).second;
            // A later section of the same name is never read; its keys are passed over.
            d.current = added ? d.sections.size() : kNone;
            if (added)
                d.sections.emplace_back();
        },
        [](void* context, std::string_view name, std::string_view value, bool hasValue) {
            Data& d = *static_cast<Data*>(context);
            if (d.current != kNone)
                d.sections[d.current].keys.try_emplace(IniText::LookupName(name), Key{value, hasValue});
        },
    };
    IniText::Walk(m_data->bytes, calls, m_data.get());
}

bool CIniFileImage::GetIniFileString(std::string_view section, std::string_view key, std::string& text) const
{
    text.clear();
    auto s = m_data->byName.find(IniText::LookupName(section));
    if (s == m_data->byName.end())
        return false;
    const Section& sec = m_data->sections[s->second];
    auto k = sec.keys.find(IniText::LookupName(key));
    if (k == sec.keys.end() || !k->second.hasValue)
        return false;
    text.assign(IniText::ReaderValue(k->second.value));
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
    return m_data->byName.count(IniText::LookupName(section)) != 0;
}
