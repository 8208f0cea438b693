/*
 * Keeps its own copy of the digit marks and the title, and owns one nibble attribute object per
 * digit mark, created in the constructor. Every per-digit call goes through Nibble, so an index
 * outside the list makes each setter and getter return false without touching anything.
 */
#include "CBitInfo.h"

CBitInfo::CBitInfo(std::span<const std::int32_t> digits, std::string title)
    : m_digits(digits.begin(), digits.end()), m_title(std::move(title))
{
    AllocNibAttribObject();
}

CBitInfo::~CBitInfo() = default;

void CBitInfo::AllocNibAttribObject()
{
    // Appends rather than resizes, so each further call adds one more nibble per digit mark.
    for (std::size_t i = 0; i < m_digits.size(); ++i)
        m_nibbles.push_back(std::make_unique<CNibAttrib>());
}

CNibAttrib* CBitInfo::Nibble(int digit) const
{
    // Negative and too-large indexes both give null; after RemoveObjects every digit is refused
    // this way.
    if (digit < 0 || std::size_t(digit) >= m_nibbles.size())
        return nullptr;
    return m_nibbles[std::size_t(digit)].get();
}

bool CBitInfo::SetNibAttribute(std::string_view text, int digit, int slot)
{
    CNibAttrib* nibble = Nibble(digit);
    return nibble && nibble->SetString(text, slot);
}

bool CBitInfo::GetNibAttribute(int digit, CNibAttrib& nibble) const
{
    const CNibAttrib* own = Nibble(digit);
    if (!own)
        return false;
    own->FillNibbleObject(nibble);
    return true;
}

bool CBitInfo::SetNibAttribute(int digit, const CNibAttrib& nibble)
{
    CNibAttrib* own = Nibble(digit);
    if (!own)
        return false;
    own->SetNibbleObject(nibble);
    return true;
}

void CBitInfo::GetDigitsArray(std::vector<std::int32_t>& digits) const
{
    digits = m_digits;
}

void CBitInfo::GetStaticTextTitle(std::string& title) const
{
    title = m_title;
}

void CBitInfo::RemoveObjects()
{
    m_nibbles.clear();
}
