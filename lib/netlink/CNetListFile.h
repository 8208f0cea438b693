#pragma once
// The list file of one transfer: one line per file, ended by a line feed (a carriage return
// before it is allowed, the last line may lack it):
//   R,<number>,"<local path>"    receive          S,<number>,"<local path>"   send
//   S0,<number>,"<local path>"   send the all-data file
//   Z,<number>,<local path>      receive a journal file (path not quoted)
// On the CF line the number is replaced by the name of the file on the card. The whole list is
// checked before anything moves; a list with a line we cannot read moves nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct CNetListEntry {
    enum class Kind { Receive, Send, Journal };
    Kind kind = Kind::Receive;
    bool allData = false;  // "S0"
    std::string key;       // the number, or the card file's name on the CF line
    std::string localPath;
    int lineNo = 0;

    bool IsSend() const { return kind == Kind::Send; }
};

struct CNetListFile {
    std::vector<CNetListEntry> entries;

    static constexpr std::size_t kMaxSize = 1 << 20;
    static constexpr std::size_t kMaxLine = 8192;

    [[nodiscard]] static bool Parse(std::string_view bytes, CNetListFile& list, std::string& message);
    [[nodiscard]] static bool Load(const std::string& path, CNetListFile& list, std::string& message);
};
