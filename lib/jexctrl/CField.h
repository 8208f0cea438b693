#pragma once
// One field of a programming file's record as the model profile describes it: where it is,
// how wide, what kind of value it holds, its title, whether the operator sees and may change
// it, and the largest value it may take. Tax table entries use the same record.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Field classes, by the numbers the editor stores.
enum : std::int32_t {
    FIELD_CLASS_NUMERIC = 0,
    FIELD_CLASS_QTY = 1,
    FIELD_CLASS_CHAR = 2,
    FIELD_CLASS_PRICE = 3,
    FIELD_CLASS_BIT = 4,
    FIELD_CLASS_PLUCODE = 5,
};

class CField {
public:
    CField() = default;
    CField(std::int32_t fieldNo, std::int32_t id, std::int32_t length, std::int32_t fieldClass,
           std::string title, std::int32_t shown, std::int32_t editable, std::string mask,
           std::int32_t spare = 0)
        : fieldNo(fieldNo), id(id), length(length), fieldClass(fieldClass), title(std::move(title)),
          shown(shown), editable(editable), mask(std::move(mask)), spare(spare)
    {
    }
    virtual ~CField() = default;
    CField(const CField&) = default;
    CField& operator=(const CField&) = default;
    CField(CField&&) = default;
    CField& operator=(CField&&) = default;

    bool operator==(const CField&) const = default;

    std::int32_t fieldNo = 0;     // position in the record, from 1 (tax entries: digit position)
    std::int32_t id = 0;          // field identifier
    std::int32_t length = 0;      // width in characters
    std::int32_t fieldClass = FIELD_CLASS_NUMERIC;
    std::string title;
    std::int32_t shown = 0;
    std::int32_t editable = 0;
    std::string mask;             // largest value, exactly `length` characters
    std::int32_t spare = 0;
};

// Fields handed out by the profile, owned by the list.
using CFieldList = std::vector<std::unique_ptr<CField>>;
