#pragma once
// Plain functions the library exports for callers that hold no object.

#include "JexTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CStrFile;

// File attribute bits reported by search_file.
enum : std::uint32_t {
    JEX_ATTR_READONLY = 0x01,
    JEX_ATTR_HIDDEN = 0x02,
    JEX_ATTR_SYSTEM = 0x04,
    JEX_ATTR_DIRECTORY = 0x10,
    JEX_ATTR_ARCHIVE = 0x20,
};

void ArraySort(CWordArray& values);
std::size_t _hstrcspn(std::string_view text, std::string_view pattern);
void search_file(std::string_view pattern, std::uint32_t attributes, CStringList& names);
void GetComment(std::string_view path, std::string& comment, int screenType);
bool Bmp_CommentRead(CStrFile& file, std::string& comment);
bool jexw_CopyFile(void* ownerWindow, std::string_view source, std::string_view destination,
                   int showMessages);

// The core library shows no window of its own. When a caller asks a helper to show a message,
// the text goes to this handler; the screens library installs one that opens a message box.
// Without one the text goes to standard error.
using JexMessageHandler = void (*)(void* ownerWindow, const std::string& text);
void JexSetMessageHandler(JexMessageHandler handler);
void JexShowError(void* ownerWindow, const std::string& text);
