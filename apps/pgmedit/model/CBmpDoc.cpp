/*
 * Turns a 1-bit bitmap or a ".DAT" logo into a CMonoPicture plus a comment, and writes them back
 * out in either form. CBmpDoc holds the picture, its comment and a logo-sized frame.
 * OnOpenDocument gets the logo size from the profile, reads the file and passes the bytes to
 * LoadBytes, which uses the path's suffix to pick ReadDat or ReadBitmap. MoveFrame keeps the frame
 * inside the picture. Save and SaveAs go through Write, which builds the bytes with SaveBytes from
 * the framed area. After a successful write, the picture shrinks to that area. Message turns each
 * Result, plus m_detail, into the operator's text.
 */
#include "CBmpDoc.h"

#include "BmpImage.h"
#include "EcrTextFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Largest pixel area read: far beyond any logo, small enough never to exhaust memory.
constexpr std::uint64_t kMaxImageBytes = 64ull << 20;

// Every argument is widened to long long so the "%lld" conversions match even when callers pass
// int. Text longer than the buffer is cut short by snprintf.
std::string Format(const char* format, long long a, long long b = 0, long long c = 0, long long d = 0)
{
    char text[256];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

// When there is no zero, find returns npos and min keeps the whole text. For example, "AB\0C"
// gives "AB".
std::string_view UpToZero(std::string_view text) { return text.substr(0, std::min(text.size(), text.find('\0'))); }

// A failed result carries an empty picture and an empty comment; only error and detail are set.
BmpLogo::ReadResult Fail(BmpLogo::ReadError error, std::string detail)
{
    BmpLogo::ReadResult result;
    result.error = error;
    result.detail = std::move(detail);
    return result;
}

}  // namespace

// Rows are stored bottom-up, so the top row y = 0 lives in the last stored row. Example: width 10
// (stride 4), height 3, dot (9, 0) is in row 2, so byte 8 + 1, shifted right by 6. The coordinates
// are not checked here; callers keep them inside the picture.
bool CMonoPicture::IsWhite(int x, int y) const
{
    const std::size_t row = static_cast<std::size_t>(height - 1 - y) * Stride();
    return (rows[row + static_cast<std::size_t>(x) / 8] >> (7 - x % 8)) & 1;
}

// The leftmost dot of each byte is its highest bit, matching IsWhite.
void CMonoPicture::SetWhite(int x, int y, bool white)
{
    const std::size_t at = static_cast<std::size_t>(height - 1 - y) * Stride() + static_cast<std::size_t>(x) / 8;
    const auto bit = static_cast<std::uint8_t>(0x80u >> (x % 8));
    rows[at] = white ? static_cast<std::uint8_t>(rows[at] | bit) : static_cast<std::uint8_t>(rows[at] & ~bit);
}

// The result starts all black with zero padding bits. Source dots outside the picture stay black,
// and a negative w or h gives an empty picture.
CMonoPicture CMonoPicture::Cut(int x, int y, int w, int h) const
{
    CMonoPicture cut;
    cut.width = std::max(w, 0);
    cut.height = std::max(h, 0);
    cut.rows.assign(cut.Stride() * static_cast<std::size_t>(cut.height), 0);
    for (int ty = 0; ty < cut.height; ++ty)
        for (int tx = 0; tx < cut.width; ++tx) {
            const int sx = x + tx, sy = y + ty;
            if (sx >= 0 && sx < width && sy >= 0 && sy < height && IsWhite(sx, sy))
                cut.SetWhite(tx, ty, true);
        }
    return cut;
}

// ---------------------------------------------------------------------------------------------

namespace BmpLogo {

// The checks run from header, to format, to size, and only then touch the dots. The size limit is
// tested before any bytes past the headers are trusted.
ReadResult ReadBitmap(std::string_view bytes)
{
    using E = ReadError;
    BmpHeaders h;
    if (!ReadBmpHeaders(bytes, h))
        return Fail(E::Unreadable, "The file is not a bitmap.");
    if (h.bitCount != 1)
        return Fail(E::NotMonochrome, Format("It has %lld bits per dot.", h.bitCount));
    if (h.infoSize < kBmpInfoHeaderSize || h.planes != 1 || h.compression != 0)
        return Fail(E::Unreadable, "Its header is not that of an uncompressed bitmap.");
    if (h.height < 0)
        return Fail(E::Unreadable, "Its height is negative (rows stored top-down).");
    if (h.width <= 0 || h.height == 0)
        return Fail(E::Unreadable, Format("It has no dots (%lld x %lld).", h.width, h.height));
    const std::uint64_t stride = CMonoPicture::StrideOf(h.width);
    // The product is formed in 64 bits, so a huge width times height cannot wrap before it is
    // compared with kMaxImageBytes.
    const std::uint64_t image = stride * static_cast<std::uint64_t>(h.height);
    if (image > kMaxImageBytes)
        return Fail(E::TooLarge, Format("%lld x %lld dots.", h.width, h.height));
    // A zero colour count means the default two entries. More than two is rejected, because only
    // two colours are inverted below.
    const std::uint32_t entries = h.clrUsed == 0 ? 2 : h.clrUsed;
    if (entries > 2)
        return Fail(E::Unreadable, Format("Its colour table has %lld entries; a monochrome bitmap has two.", entries));
    const std::uint64_t tableStart = kBmpFileHeaderSize + std::uint64_t{h.infoSize};
    const std::uint64_t tableEnd = tableStart + std::uint64_t{entries} * 4;
    if (tableEnd > h.offBits || tableEnd > bytes.size())
        return Fail(E::Unreadable, "Its colour table does not fit before its dots.");
    // offBits is compared with the size first, so the subtraction that follows cannot wrap.
    if (h.offBits > bytes.size() || image > bytes.size() - h.offBits)
        return Fail(E::Unreadable, Format("Its dots end early: %lld of %lld bytes are there.",
                                          static_cast<long long>(bytes.size() - std::min<std::size_t>(h.offBits, bytes.size())),
                                          static_cast<long long>(image)));
    ReadResult result;
    result.picture.width = h.width;
    result.picture.height = h.height;
    const auto* pixels = reinterpret_cast<const std::uint8_t*>(bytes.data()) + h.offBits;
    result.picture.rows.assign(pixels, pixels + image);
    // The comment is whatever lies between the colour table and the dots, up to its first zero
    // byte.
    result.comment = std::string(UpToZero(bytes.substr(tableEnd, h.offBits - tableEnd)));
    // The picture keeps colour 0 black: a table that names the lighter colour first is turned
    // round, and the dots with it.
    if (entries == 2) {
        // Each colour entry's first three bytes are summed as a measure of lightness.
        const auto light = [&](std::uint64_t at) {
            const auto* e = reinterpret_cast<const std::uint8_t*>(bytes.data()) + at;
            return int(e[0]) + int(e[1]) + int(e[2]);
        };
        // Example: a table of white then black gives 765 > 0, so every byte is inverted and a set
        // bit again means white. Padding bits are inverted along with the dots.
        if (light(tableStart) > light(tableStart + 4))
            for (std::uint8_t& b : result.picture.rows)
                b = static_cast<std::uint8_t>(~b);
    }
    return result;
}

// The size comes from the caller, because the form itself holds no dimensions that are read here.
// Bytes after the header and dots are ignored.
ReadResult ReadDat(std::string_view bytes, int width, int height)
{
    if (width <= 0 || height <= 0 || width > kBmpMaxSide || height > kBmpMaxSide)
        return Fail(ReadError::Unreadable, Format("The logo size %lld x %lld cannot be read.", width, height));
    // Example: 96 × 48 dots gives a stride of 12 and 576 bytes, so at least 160 + 576 = 736 bytes
    // are needed.
    const std::size_t image = CMonoPicture::StrideOf(width) * static_cast<std::size_t>(height);
    if (bytes.size() < kDatHeaderSize + image)
        return Fail(ReadError::Unreadable,
                    Format("The file holds %lld bytes; a logo of %lld x %lld dots needs %lld.",
                           static_cast<long long>(bytes.size()), width, height,
                           static_cast<long long>(kDatHeaderSize + image)));
    ReadResult result;
    // The comment is read from the start of the header, up to the first zero.
    result.comment = std::string(UpToZero(bytes.substr(0, kCommentMax + 1)));
    result.picture.width = width;
    result.picture.height = height;
    const auto* pixels = reinterpret_cast<const std::uint8_t*>(bytes.data()) + kDatHeaderSize;
    result.picture.rows.assign(pixels, pixels + image);
    return result;
}

// The dots start right after the file header, the info header, two 4-byte colour entries and the
// comment. For a comment of "AB", the dots begin 10 bytes after the info header.
std::string WriteBitmap(const CMonoPicture& picture, std::string_view comment)
{
    // Cutting at the first zero makes ReadBitmap find exactly this comment again.
    comment = UpToZero(comment);
    const std::size_t image = picture.Stride() * static_cast<std::size_t>(picture.height);
    const std::size_t offBits = kBmpFileHeaderSize + kBmpInfoHeaderSize + 8 + comment.size();
    std::string out(offBits, '\0');
    out[0] = 'B';
    out[1] = 'M';
    PutLe32(out, 2, static_cast<std::uint32_t>(offBits + image));
    PutLe32(out, 10, static_cast<std::uint32_t>(offBits));
    PutLe32(out, 14, kBmpInfoHeaderSize);
    PutLe32(out, 18, static_cast<std::uint32_t>(picture.width));
    PutLe32(out, 22, static_cast<std::uint32_t>(picture.height));
    PutLe16(out, 26, 1);
    PutLe16(out, 28, 1);
    PutLe32(out, 34, static_cast<std::uint32_t>(image));
    PutLe32(out, 46, 2);
    // Colour 0 black, colour 1 white.
    const std::size_t table = kBmpFileHeaderSize + kBmpInfoHeaderSize;
    // Entry 0 is left zero (black) and entry 1 is set to white. This way ReadBitmap sees the
    // darker colour first and does not invert the dots.
    out[table + 4] = out[table + 5] = out[table + 6] = static_cast<char>(0xFF);
    out.replace(table + 8, comment.size(), comment);
    out.append(reinterpret_cast<const char*>(picture.rows.data()), image);
    return out;
}

std::string WriteDat(const CMonoPicture& picture, std::string_view comment)
{
    // Capping the comment at kCommentMax leaves at least one zero after it inside the comment
    // block, which ReadDat relies on to find its end.
    comment = UpToZero(comment).substr(0, kCommentMax);
    std::string out(kDatHeaderSize, '\0');
    out.replace(0, comment.size(), comment);
    out.replace(124, 3, "PIn");
    out[128] = 'H';
    out[129] = 16;
    out[144] = 'I';
    out[147] = 'F';
    PutLe16(out, 148, 49);
    PutLe16(out, 150, 1);
    PutLe16(out, 154, static_cast<std::uint32_t>(picture.width) * static_cast<std::uint32_t>(picture.height));
    PutLe16(out, 156, 1);
    PutLe16(out, 158, static_cast<std::uint32_t>(picture.height));
    // The rows, padding included, follow the header unchanged, in the same layout ReadDat expects.
    out.append(reinterpret_cast<const char*>(picture.rows.data()), picture.rows.size());
    return out;
}

namespace {

// Both separators are accepted, so Windows-style paths work too.
std::string_view NameOf(std::string_view path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Only the last name counts. For example, "dir.x/LOGO" and "LOGO." have no suffix, while
// "LOGO.BMP" does.
bool HasSuffix(std::string_view path)
{
    const std::string_view name = NameOf(path);
    const std::size_t dot = name.rfind('.');
    return dot != std::string_view::npos && dot + 1 < name.size();
}

bool IsDatName(std::string_view path)
{
    const std::string_view name = NameOf(path);
    const std::size_t dot = name.rfind('.');
    // Exactly three characters must follow the dot: "A.DAT" qualifies, "A.DATA" does not.
    if (dot == std::string_view::npos || name.size() - dot != 4)
        return false;
    std::string suffix(name.substr(dot + 1));
    for (char& c : suffix)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return suffix == "DAT";
}

}  // namespace BmpLogo

// ---------------------------------------------------------------------------------------------

CBmpDoc::CBmpDoc(CCutilProfile profile) : m_profile(std::move(profile)) {}

// With no separator, npos + 1 wraps to 0 and the whole path is returned.
std::string CBmpDoc::GetFileName() const { return std::string(m_path.substr(m_path.find_last_of("/\\") + 1)); }

std::string CBmpDoc::Message(Result result) const
{
    std::string text;
    switch (result) {
    case Result::Ok:
        return {};
    case Result::CannotOpen:
        text = "Cannot open the document " + m_path + ".";
        break;
    case Result::NoSuffix:
        text = "File suffix " + m_suffixName + " is not correct.";
        break;
    case Result::NotMonochrome:
        text = "Bit map is not monochrome.";
        break;
    case Result::NoLogoSize:
    case Result::Unreadable:
    case Result::TooSmall:
        text = "DIB file cannot be read.";
        break;
    case Result::TooLarge:
        text = "DIB file is too large.";
        break;
    case Result::WriteFailed:
        text = "DIB file cannot be written.";
        break;
    case Result::ChangedOnDisk:
        text = GetFileName() + " has been changed by another program since it was opened.";
        break;
    }
    // The detail is added on a new line after the result's own words. Ok returns early, so it
    // never carries a detail.
    if (!m_detail.empty())
        text += "\n" + m_detail;
    return text;
}

CBmpDoc::Result CBmpDoc::OnOpenDocument(const std::string& path)
{
    m_path = path;
    m_detail.clear();
    int width = 0, height = 0;
    // The logo size is checked before the file is read, so a file without a profile size is never
    // opened.
    if (!m_profile.GetBmpSize(path, width, height) || width <= 0 || height <= 0 || width > kBmpMaxSide ||
        height > kBmpMaxSide) {
        m_detail = "The model profile gives this file no logo size.";
        return Result::NoLogoSize;
    }
    // The disk record is taken before reading and replaces m_disk only when the load succeeds. A
    // failed open leaves the previous record for later saves.
    CPgmDiskFile disk;
    disk.Remember(path);
    std::string bytes;
    if (EcrText::ReadWholeFile(path, bytes) != EcrText::Error::None)
        return Result::CannotOpen;
    const Result result = LoadBytes(path, bytes, width, height);
    if (result == Result::Ok)
        m_disk = disk;
    return result;
}

CBmpDoc::Result CBmpDoc::LoadBytes(const std::string& path, std::string_view bytes, int logoWidth, int logoHeight)
{
    // The path and detail change even on failure. The picture, comment and frame are replaced only
    // once every check has passed.
    m_path = path;
    m_detail.clear();
    if (!BmpLogo::HasSuffix(path)) {
        m_suffixName = GetFileName();
        return Result::NoSuffix;
    }
    BmpLogo::ReadResult read = BmpLogo::IsDatName(path) ? BmpLogo::ReadDat(bytes, logoWidth, logoHeight)
                                                         : BmpLogo::ReadBitmap(bytes);
    m_detail = read.detail;
    switch (read.error) {
    case BmpLogo::ReadError::None:
        break;
    case BmpLogo::ReadError::NotMonochrome:
        return Result::NotMonochrome;
    case BmpLogo::ReadError::Unreadable:
        return Result::Unreadable;
    case BmpLogo::ReadError::TooLarge:
        return Result::TooLarge;
    }
    // A bitmap's own size is checked against the logo only here. A ".DAT" logo is read at exactly
    // the logo size, so it always passes.
    if (read.picture.width < logoWidth || read.picture.height < logoHeight) {
        m_detail = Format("The picture (%lld x %lld dots) is smaller than the logo (%lld x %lld dots).",
                          read.picture.width, read.picture.height, logoWidth, logoHeight);
        return Result::TooSmall;
    }
    m_picture = std::move(read.picture);
    m_comment = std::move(read.comment);
    m_logoWidth = logoWidth;
    m_logoHeight = logoHeight;
    // A fresh load puts the frame at the top left and counts as unmodified.
    m_frameX = m_frameY = 0;
    m_modified = false;
    return Result::Ok;
}

void CBmpDoc::MoveFrame(int x, int y)
{
    // Example: picture 100 wide, logo 96, so x is limited to 0..4 and MoveFrame(300, …) gives 4.
    // The max with 0 keeps the range valid if the picture were narrower.
    x = std::clamp(x, 0, std::max(0, m_picture.width - m_logoWidth));
    y = std::clamp(y, 0, std::max(0, m_picture.height - m_logoHeight));
    // A move that is clamped back to the current corner does not mark the document modified.
    if (x == m_frameX && y == m_frameY)
        return;
    m_frameX = x;
    m_frameY = y;
    m_modified = true;
}

void CBmpDoc::SetComment(std::string comment)
{
    // Cutting at the first zero keeps the stored comment equal to what either writer stores.
    comment.resize(std::min(comment.size(), comment.find('\0')));
    if (comment == m_comment)
        return;
    m_comment = std::move(comment);
    m_modified = true;
}

std::optional<std::string> CBmpDoc::SaveBytes(std::string_view path) const
{
    if (!BmpLogo::HasSuffix(path))
        return std::nullopt;
    // A picture of the logo's size under an unmoved frame is written as it is, to the last
    // padding bit of its rows.
    const bool whole = m_frameX == 0 && m_frameY == 0 && m_picture.width == m_logoWidth &&
                       m_picture.height == m_logoHeight;
    const CMonoPicture framed = whole ? m_picture : m_picture.Cut(m_frameX, m_frameY, m_logoWidth, m_logoHeight);
    return BmpLogo::IsDatName(path) ? BmpLogo::WriteDat(framed, m_comment) : BmpLogo::WriteBitmap(framed, m_comment);
}

CBmpDoc::Result CBmpDoc::Write(const std::string& path, bool as, bool overwriteChanged)
{
    m_detail.clear();
    const auto bytes = SaveBytes(path);
    if (!bytes) {
        m_suffixName = std::string(path.substr(path.find_last_of("/\\") + 1));
        return Result::NoSuffix;
    }
    // Save As writes through ReplaceAs; a plain save uses Replace, which reports ChangedOnDisk
    // unless overwriteChanged is set.
    const CPgmDiskFile::Result written = as ? m_disk.ReplaceAs(path, *bytes) : m_disk.Replace(*bytes, overwriteChanged);
    if (written == CPgmDiskFile::Result::ChangedOnDisk)
        return Result::ChangedOnDisk;
    if (written == CPgmDiskFile::Result::WriteFailed)
        return Result::WriteFailed;
    // Only after a successful write does the picture shrink to the framed area. The next SaveBytes
    // then takes the whole-picture path, and a failed write leaves everything as it was.
    m_picture = m_picture.Cut(m_frameX, m_frameY, m_logoWidth, m_logoHeight);
    m_frameX = m_frameY = 0;
    m_path = path;
    m_modified = false;
    return Result::Ok;
}

CBmpDoc::Result CBmpDoc::Save(bool overwriteChanged) { return Write(m_path, false, overwriteChanged); }

CBmpDoc::Result CBmpDoc::SaveAs(const std::string& path)
{
    // Saving under the current path counts as a plain save that overwrites changes made by another
    // program.
    if (path == m_path)
        return Write(path, false, true);
    return Write(path, true, false);
}
