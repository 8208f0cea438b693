#pragma once
// A numbered title of a model profile: a programming file, an icon or a field, as the
// profile's title sections list them.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CTitle {
public:
    CTitle() = default;
    CTitle(std::int16_t number, std::string text) : number(number), text(std::move(text)) {}
    virtual ~CTitle() = default;
    CTitle(const CTitle&) = default;
    CTitle& operator=(const CTitle&) = default;
    CTitle(CTitle&&) = default;
    CTitle& operator=(CTitle&&) = default;

    bool operator==(const CTitle&) const = default;

    std::int16_t number = 0;
    std::string text;
};

// Titles handed out by the profile, owned by the list.
using CTitleList = std::vector<std::unique_ptr<CTitle>>;
