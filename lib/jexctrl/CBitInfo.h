#pragma once
// The bit layout of one bit field (for a special file: of one bit field in one record): which
// digits of the field are bit digits, the labels of their bits, and the layout's title.
// Digit indexes count from 0; a digit or slot outside the layout is refused with false and
// leaves everything as it was.

#include "CNibAttrib.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CBitInfo {
public:
    explicit CBitInfo(std::span<const std::int32_t> digits, std::string title = {});
    virtual ~CBitInfo();
    CBitInfo(const CBitInfo&) = delete;
    CBitInfo& operator=(const CBitInfo&) = delete;

    // One more empty nibble per digit mark.
    void AllocNibAttribObject();
    bool SetNibAttribute(std::string_view text, int digit, int slot);
    bool GetNibAttribute(int digit, CNibAttrib& nibble) const;
    // Stores only the four switch values of the given nibble.
    bool SetNibAttribute(int digit, const CNibAttrib& nibble);
    void GetDigitsArray(std::vector<std::int32_t>& digits) const;
    void GetStaticTextTitle(std::string& title) const;
    void RemoveObjects();

    std::size_t GetNibbleCount() const { return m_nibbles.size(); }

private:
    CNibAttrib* Nibble(int digit) const;

    std::vector<std::unique_ptr<CNibAttrib>> m_nibbles;
    std::vector<std::int32_t> m_digits;
    std::string m_title;
};
