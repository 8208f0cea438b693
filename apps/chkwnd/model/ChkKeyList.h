#pragma once
// The choices a touch area can carry. Each list has three text columns; entry 0 holds the column
// titles, entries 1 and up the choices. System keys come from "funckey.txt" beside the program,
// free function keys from the branch's free function key file (FILE002P.TXT); both are read from
// bytes, so that a broken file gives a short list and never more.

#include <string>
#include <string_view>
#include <vector>

namespace ChkWnd {

struct KeyEntry {
    std::string col1;
    std::string col2;
    std::string col3;
    bool operator==(const KeyEntry&) const = default;
};
using KeyList = std::vector<KeyEntry>;

// The model code of the ECR family this designer serves.
inline constexpr int kFuncKeyModel = 402;

KeyList FileListTitles();     // Background and Place Bitmap
KeyList TableKeyList();       // one entry: the table function "093"
KeyList SystemKeyTitles();
KeyList FreeFunctionTitles();

// Appends the system keys of funckey.txt to list (after its titles).
void ParseFuncKeyText(std::string_view text, KeyList& list);
// Appends one entry per record line of a free function key file (after its three header lines).
void ParseFreeFunctionFile(std::string_view bytes, KeyList& list);

// The function code of an entry (column 3), -1 when it holds no number.
int EntryFunction(const KeyEntry& entry);
// The record number of a free function entry (column 1), -1 when it holds no number.
int EntryRecord(const KeyEntry& entry);

} // namespace ChkWnd
