// Fuzz target for the graphic logo readers: the input is a bitmap file, or (by the first byte) a
// ".DAT" logo whose size the next two bytes choose. Beyond memory errors it checks what the
// editor builds on: a picture that is read has the logo's size or more, its rows hold exactly its
// dots, and written in either form and read back it has the same dots and comment.

#include "CBmpDoc.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const bool dat = (data[0] & 1) != 0;
    const int width = 1 + data[1] % 96;
    const int height = 1 + data[2] % 48;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 3, size - 3);

    CBmpDoc doc{CCutilProfile(std::string())};
    const CBmpDoc::Result result = doc.LoadBytes(dat ? "LOGO.DAT" : "LOGO.BMP", bytes, width, height);
    FUZZ_CHECK(!doc.Message(result).empty() || result == CBmpDoc::Result::Ok);
    if (result != CBmpDoc::Result::Ok)
        return 0;
    const CMonoPicture& picture = doc.Picture();
    FUZZ_CHECK(picture.width >= width && picture.height >= height);
    FUZZ_CHECK(picture.rows.size() == picture.Stride() * static_cast<std::size_t>(picture.height));
    FUZZ_CHECK(doc.Comment().find('\0') == std::string::npos);

    // The frame stays inside the picture wherever it is sent.
    doc.MoveFrame(data[1] * 3, data[2] * 3);
    FUZZ_CHECK(doc.FrameX() + width <= picture.width && doc.FrameY() + height <= picture.height);
    const CMonoPicture framed = picture.Cut(doc.FrameX(), doc.FrameY(), width, height);

    const auto asDat = doc.SaveBytes("OUT.DAT");
    const auto asBmp = doc.SaveBytes("OUT.BMP");
    FUZZ_CHECK(asDat && asBmp);
    const BmpLogo::ReadResult fromDat = BmpLogo::ReadDat(*asDat, width, height);
    const BmpLogo::ReadResult fromBmp = BmpLogo::ReadBitmap(*asBmp);
    FUZZ_CHECK(fromDat.error == BmpLogo::ReadError::None && fromBmp.error == BmpLogo::ReadError::None);
    // Both forms show the same dots; the padding bits of a row are not dots.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            FUZZ_CHECK(fromDat.picture.IsWhite(x, y) == framed.IsWhite(x, y));
            FUZZ_CHECK(fromBmp.picture.IsWhite(x, y) == framed.IsWhite(x, y));
        }
    FUZZ_CHECK(fromBmp.comment == doc.Comment());
    FUZZ_CHECK(fromDat.comment == doc.Comment().substr(0, BmpLogo::kCommentMax));
    // A ".DAT" logo read and written unchanged gives the same dots back byte for byte.
    if (dat && doc.FrameX() == 0 && doc.FrameY() == 0)
        FUZZ_CHECK(std::string_view(*asDat).substr(BmpLogo::kDatHeaderSize) ==
                   bytes.substr(BmpLogo::kDatHeaderSize, asDat->size() - BmpLogo::kDatHeaderSize));
    return 0;
}
