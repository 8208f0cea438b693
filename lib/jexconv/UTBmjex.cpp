/*
 * Runs the bitmap checks and file operations over real files. ChkBmpFile measures a bitmap against
 * the limits and key table set beforehand and keeps its headers for LastHeaders. The copy helpers
 * do nothing when both paths name one file. The key and logo functions wrap the in-memory encoders
 * and decoders with whole-file reads and writes.
 */
#include "UTBmjex.h"

#include "ConvFileIo.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// Adds a slash only when the folder lacks one, and an empty folder leaves the name alone: ("work",
// "a.bmp") gives "work/a.bmp".
std::string ConvJoin(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

} // namespace

void UTBmjex::SetLimits(int width, int height, int bits)
{
    m_width = width;
    m_height = height;
    m_bits = bits;
}

bool UTBmjex::ChkBmpFile(const std::string& path, bool loose)
{
    std::string bytes;
    if (!ConvReadFile(path, bytes) || !ReadBmpHeaders(bytes, m_headers))
        return false;
    const std::int64_t width = m_headers.width;
    // Top-down bitmaps store a negative height, and widening to 64 bits before llabs keeps the
    // most negative 32-bit value from overflowing.
    const std::int64_t height = std::llabs(std::int64_t{m_headers.height});
    const int bits = m_headers.bitCount;
    const bool usualBits = bits == 1 || bits == 8 || bits == 24;
    // With limits 100 x 50 at 8 bits, a loose 80 x 40 8-bit bitmap passes the first rule and 100 x
    // 50 at 24 bits passes the second. 25 x 200 passes the third, since 50 / 2 = 25 and 2 x 100 =
    // 200.
    const bool passes = (loose && width <= m_width && height <= m_height && bits == m_bits) ||
                        (width == m_width && height == m_height && usualBits) ||
                        (width == m_height / 2 && height == 2 * m_width && usualBits);
    if (!passes)
        return false;
    RgbImage picture;
    // Decoding the whole picture catches broken pixel data that the header checks cannot see.
    if (DecodeBmp(bytes, picture) != BmpError::None)
        return false;
    return m_keyTable == nullptr || m_keyTable->Fits(picture.width, picture.height);
}

bool UTBmjex::CopyWorkFile(const std::string& source, const std::string& destination)
{
    if (ConvSamePath(source, destination))
        return true;
    std::string bytes;
    return ConvReadFile(source, bytes) && ConvWriteWorkFile(destination, bytes);
}

bool UTBmjex::CopyKeptFile(const std::string& source, const std::string& destination)
{
    if (ConvSamePath(source, destination))
        return true;
    std::string bytes;
    return ConvReadFile(source, bytes) && ConvWriteFile(destination, bytes);
}

void UTBmjex::ClearWorkFol(const std::string& folder)
{
    std::error_code error;
    // A true result means the folder was just made and is already empty; on an error there is
    // nothing to clear.
    if (std::filesystem::create_directories(folder, error) || error)
        return;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code ignored;
        if (entry.is_regular_file(ignored) || entry.is_symlink(ignored))
            std::filesystem::remove(entry.path(), ignored);
    }
}

bool UTBmjex::MakeKeyDat(const std::string& programDir, const std::string& workDir, const std::vector<std::string>& names,
                         const KeyFileTable& table, EcrLayout layout)
{
    EcrDataHeader header;
    header.layout = layout;
    header.fileNo = static_cast<std::uint16_t>(table.fileNo);
    header.fieldId = static_cast<std::uint16_t>(table.fieldId);
    header.recordSize = static_cast<std::uint32_t>(table.recordSize);
    // Each name takes recordsPerKey records, so the count matches the blocks appended below.
    header.recordCount = static_cast<std::uint32_t>(names.size() * table.recordsPerKey);
    header.stamp = EcrStampNow();
    std::string file = BuildEcrDataHeader(header);
    file.reserve(file.size() + names.size() * table.BlockSize());
    std::string bitmap;
    for (const std::string& name : names) {
        // One unreadable copy or failing block ends the run before anything is written, so the old
        // file stays.
        if (!ConvReadFile(ConvJoin(workDir, name), bitmap) || !AppendKeyBlock(table, bitmap, file))
            return false;
    }
    return ConvWriteFile(ConvJoin(programDir, EcrDataFileName(table.fileNo)), file);
}

bool UTBmjex::KeyDatToBmp(std::vector<std::string>& paths, const std::string& file, const std::string& keyDir,
                          EcrLayout layout, const KeyFileTable& table)
{
    paths.clear();
    std::string bytes;
    std::vector<RgbImage> pictures;
    if (!ConvReadFile(file, bytes) || !DecodeKeyFile(bytes, layout, table, pictures))
        return false;
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        // Buttons count from 1, so pictures[0] becomes button 1's bitmap.
        const std::string path = ConvJoin(keyDir, KeyBitmapName(table.fileNo, static_cast<int>(k + 1)));
        if (!ConvWriteFile(path, EncodeBmp24(pictures[k]))) {
            paths.clear();
            return false;
        }
        paths.push_back(path);
    }
    return true;
}

bool UTBmjex::LogoDatToBmp(std::vector<std::string>& paths, const std::string& file, const std::string& logoDir,
                           const LogoGeometry& geometry, EcrLayout layout)
{
    paths.clear();
    std::string bytes;
    std::string bitmap;
    if (!ConvReadFile(file, bytes))
        return false;
    switch (DecodeLogoFile(bytes, layout, geometry, bitmap)) {
    case LogoReadResult::NoData:
        return true;
    case LogoReadResult::Failed:
        return false;
    case LogoReadResult::Bitmap:
        break;
    }
    const std::string path = ConvJoin(logoDir, LogoBitmapName(1));
    if (!ConvWriteFile(path, bitmap))
        return false;
    paths.push_back(path);
    return true;
}
