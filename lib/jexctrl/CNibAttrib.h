#pragma once
// One digit of a bit field: four switches, slot i standing for the bit of value 2^i (1, 2, 4,
// 8). A slot with a label is an option the operator can set; its value is the switch's state.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class CNibAttrib {
public:
    static constexpr int kSlots = 4;

    CNibAttrib() = default;
    virtual ~CNibAttrib() = default;
    CNibAttrib(const CNibAttrib&) = default;
    CNibAttrib& operator=(const CNibAttrib&) = default;
    CNibAttrib(CNibAttrib&&) = default;
    CNibAttrib& operator=(CNibAttrib&&) = default;

    bool operator==(const CNibAttrib&) const = default;

    // An empty text marks the slot unused. False for a slot outside 0 to 3.
    bool SetString(std::string_view text, int slot);
    void FillNibbleObject(CNibAttrib& target) const;
    void SetNibbleObject(const CNibAttrib& source);

    std::array<std::int32_t, kSlots> exists{};
    std::array<std::string, kSlots> labels;
    std::array<std::int32_t, kSlots> values{};
};
