#include "RacFile.h"

#include "JexReplaceFile.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>

namespace {

constexpr std::size_t kPieceSize = 100;

class CHeaderWriter {
public:
    explicit CHeaderWriter(std::array<std::uint8_t, kRacHeaderSize>& bytes) : m_bytes(bytes) {}

    void Text(std::size_t offset, const char* text) { std::memcpy(&m_bytes[offset], text, std::strlen(text)); }
    void Byte(std::size_t offset, std::uint8_t value) { m_bytes[offset] = value; }
    void U16(std::size_t offset, std::uint16_t value)
    {
        m_bytes[offset] = std::uint8_t(value);
        m_bytes[offset + 1] = std::uint8_t(value >> 8);
    }
    void U32(std::size_t offset, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes[offset + i] = std::uint8_t(value >> (8 * i));
    }

private:
    std::array<std::uint8_t, kRacHeaderSize>& m_bytes;
};

} // namespace

std::array<std::uint8_t, kRacHeaderSize> RacHeader()
{
    // Every byte not written below (the tails of the blocks and the 28 unused directory
    // entries) is 0xFF.
    std::array<std::uint8_t, kRacHeaderSize> bytes;
    bytes.fill(0xFF);
    CHeaderWriter w(bytes);

    // Package header, offsets 0-63.
    w.Text(0, "VELMO000PAK");
    w.U16(11, 64);
    w.U16(13, 2);
    w.U16(15, 1);
    w.U16(17, 2);
    w.Text(19, "P");
    w.U16(20, 3);
    w.U16(22, 54);
    w.Text(24, "Q");
    w.U16(25, 57);
    w.U16(27, 8);
    w.Text(29, "S");

    // Entry count block, offsets 64-95.
    w.U16(64, kRacDirectoryEntries);

    // Directory entry 1, offsets 96-127: the graphic message.
    constexpr std::size_t e = 96;
    w.Byte(e + 0, 1);
    w.Text(e + 1, "FILE0969   ");
    w.Text(e + 12, "P");
    w.U32(e + 13, kRacHeaderSize);
    w.U16(e + 17, kRacRowBytes);
    w.U32(e + 19, kRacPictureHeight);
    w.U32(e + 23, kRacDataLength);
    w.Text(e + 27, "P");
    w.U32(e + 28, 0);
    return bytes;
}

RacPackResult RacPackStreams(std::istream& dataFile, std::ostream& rac)
{
    const auto header = RacHeader();
    rac.write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
    if (!rac)
        return RacPackResult::RacWriteError;

    // The data file's own header is skipped; a file that ends inside it holds no picture.
    dataFile.ignore(std::streamsize(kRacDataFileHeaderSize));
    if (dataFile.bad())
        return RacPackResult::TmpReadError;
    if (dataFile.eof())
        return RacPackResult::Ok;

    char piece[kPieceSize];
    for (;;) {
        dataFile.read(piece, std::streamsize(sizeof piece));
        const std::streamsize got = dataFile.gcount();
        // A short piece is the end of the file, or a read error.
        if (dataFile.bad() || (got < std::streamsize(sizeof piece) && !dataFile.eof()))
            return RacPackResult::TmpReadError;
        rac.write(piece, got);
        if (!rac)
            return RacPackResult::RacWriteError;
        if (got < std::streamsize(sizeof piece) || dataFile.peek() == std::char_traits<char>::eof()) {
            if (dataFile.bad())
                return RacPackResult::TmpReadError;
            return RacPackResult::Ok;
        }
    }
}

RacPackResult RacPackFile(const std::filesystem::path& dataFile, const std::filesystem::path& rac)
{
    std::ifstream in(dataFile, std::ios::binary);
    if (!in)
        return RacPackResult::TmpOpenError;
    // A package is some twenty kilobytes: it is made in memory and written in one replacement.
    std::ostringstream out(std::ios::binary);
    const RacPackResult result = RacPackStreams(in, out);
    if (result != RacPackResult::Ok)
        return result;
    return JexReplaceFile(rac.string(), out.view()) ? RacPackResult::Ok : RacPackResult::RacWriteError;
}
