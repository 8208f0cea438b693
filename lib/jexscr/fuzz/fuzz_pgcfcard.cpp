// Fuzz target: the start of any card file gives -1 or a file number whose digits stand from the
// fourth character of a first line of the card's header form (bare, or as the comment of a
// program text file's C line); any name accepted for a card file
// stays inside the card's folder and on its list line; any row text either becomes a transfer
// entry with a file number from 1 to 32767 or is refused. The first byte chooses the check.

#include "PgcfRules.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void CheckHeader(std::string_view bytes)
{
    const std::int16_t fileNo = FileNoFromCHeaderBytes(bytes);
    Check(fileNo >= -1);
    if (fileNo < 0)
        return;
    if (bytes.starts_with("\"C\",\""))
        bytes.remove_prefix(5);
    Check(bytes.size() >= 8 && bytes[1] == ':' && std::string_view("PXZpxz").find(bytes[2]) != std::string_view::npos);
    Check(IsDigit(bytes[3]));
    std::size_t end = 3;
    int value = 0;
    while (end < bytes.size() && IsDigit(bytes[end]))
        value = value * 10 + (bytes[end++] - '0');
    Check(value == fileNo);
}

void CheckName(std::string_view name)
{
    if (!IsSafeCardName(name))
        return;
    Check(!name.empty() && name.front() != '.');
    for (char c : name)
        Check(c != '/' && c != '\\' && c != '\n' && c != '\r' && c != '\0' && c != '"' && c != ',');
    Check(name.find("..") == std::string_view::npos);
}

void CheckRow(std::string_view bytes)
{
    const std::size_t cut = bytes.find('|');
    const PgcfRow row{std::string(bytes.substr(0, cut)), "", cut == std::string_view::npos ? "" : std::string(bytes.substr(cut + 1))};
    std::string message;
    const auto files = PgcfTransferFiles({row}, message);
    if (!files) {
        Check(message == kPgcfMsgUnknownError);
        return;
    }
    Check(files->size() == 2 && files->back().fileNo == 0);
    Check(files->front().fileNo >= 1 && row.number.size() < kPgcfNumberRoom && row.cfName.size() < kPgcfNameRoom);
    Check(std::to_string(files->front().fileNo).size() <= row.number.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
    case 0: CheckHeader(bytes); break;
    case 1: CheckName(bytes); break;
    default: CheckRow(bytes); break;
    }
    return 0;
}
