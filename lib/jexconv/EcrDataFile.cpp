#include "EcrDataFile.h"

#include <cstdio>
#include <ctime>

namespace {

char Bcd(int value)
{
    // Keeps the last two decimal digits and packs them one per nibble: 47 becomes 0x47, 2024 % 100
    // = 24 becomes 0x24, and a negative value becomes 0.
    value %= 100;
    if (value < 0)
        value = 0;
    return static_cast<char>(((value / 10) << 4) | (value % 10));
}

int FromBcd(unsigned char value)
{
    // The inverse of Bcd: 0x47 gives 47.
    return (value >> 4) * 10 + (value & 0x0F);
}

void Put16(std::string& out, std::size_t at, std::uint32_t value)
{
    // High byte first, unlike the little-endian bitmap headers.
    out[at] = static_cast<char>((value >> 8) & 0xFF);
    out[at + 1] = static_cast<char>(value & 0xFF);
}

void Put32(std::string& out, std::size_t at, std::uint32_t value)
{
    Put16(out, at, value >> 16);
    Put16(out, at + 2, value & 0xFFFF);
}

std::uint32_t Get16(std::string_view in, std::size_t at)
{
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(in[at])) << 8) |
           static_cast<unsigned char>(in[at + 1]);
}

std::uint32_t Get32(std::string_view in, std::size_t at)
{
    return (Get16(in, at) << 16) | Get16(in, at + 2);
}

void PutStamp(std::string& out, std::size_t block, const EcrStamp& stamp)
{
    out[block + 5] = Bcd(stamp.year % 100);
    out[block + 6] = Bcd(stamp.month);
    out[block + 7] = Bcd(stamp.day);
    out[block + 8] = Bcd(stamp.hour);
    out[block + 9] = Bcd(stamp.minute);
}

} // namespace

EcrLayout EcrLayoutForModel(std::string_view model)
{
    return model == "MZ4150" ? EcrLayout::Lower : EcrLayout::Upper;
}

EcrStamp EcrStampNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted to calendar values.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

std::string EcrDataFileName(int fileNo)
{
    char name[32];
    std::snprintf(name, sizeof name, "FILE%03dP.DAT", fileNo);
    return name;
}

std::string BuildEcrDataHeader(const EcrDataHeader& header)
{
    const bool upper = header.layout == EcrLayout::Upper;
    std::string out(EcrDataOffset(header.layout), '\0');

    char tag[32];
    std::snprintf(tag, sizeof tag, "n:P0%03d:", header.fileNo);
    // For file 12 the tag is n:P0012:, exactly eight characters; at most eight are copied.
    for (std::size_t i = 0; i < 8 && tag[i] != '\0'; ++i)
        out[i] = tag[i];
    out[8] = 13;
    out[9] = 10;
    out[10] = 26;
    out[124] = 'P';
    out[125] = 'O';
    out[126] = 'n';

    // Block sizes and field offsets depend on the layout through EcrHBlockSize, EcrIBlockSize and
    // the EcrF helpers, so both layouts are written by the same steps.
    std::size_t at = kEcrFileHeaderSize;
    // H block
    out[at] = upper ? 'H' : 'h';
    out[at + 1] = upper ? ' ' : '$';
    out[at + 2] = upper ? ' ' : '$';
    PutStamp(out, at, header.stamp);
    out[at + 13] = 2;
    at += EcrHBlockSize(upper);

    // I block
    out[at] = upper ? 'I' : 'i';
    out[at + 2] = upper ? 9 : 10;
    Put16(out, at + 3, header.fileNo);
    out[at + 6] = 1;
    out[at + 7] = 1;
    if (upper) {
        out[at + 10] = static_cast<char>(header.fieldId & 0xFF);
        out[at + 11] = static_cast<char>(header.recordSize & 0xFF);
    } else {
        Put16(out, at + 10, header.fieldId);
        out[at + 12] = static_cast<char>(header.recordSize & 0xFF);
    }
    at += EcrIBlockSize(upper);

    // F block
    out[at] = upper ? 'F' : 'f';
    Put16(out, at + 1, header.fileNo);
    out[at + 3] = 1;
    out[at + 5] = 1;
    out[at + EcrFOneAt(upper)] = 1;
    // Upper holds 16-bit sizes and counts, lower 32-bit; a count of 70000 written in the upper
    // layout reads back as 4464.
    if (upper) {
        Put16(out, at + kEcrFRecordSizeAt, header.recordSize & 0xFFFF);
        Put16(out, at + EcrFRecordCountAt(upper), header.recordCount & 0xFFFF);
    } else {
        Put32(out, at + kEcrFRecordSizeAt, header.recordSize);
        Put32(out, at + EcrFRecordCountAt(upper), header.recordCount);
    }
    return out;
}

EcrReadError ReadEcrDataFile(std::string_view bytes, EcrDataView& out)
{
    out = {};
    // Before the tag byte at kEcrLayoutTagAt is read, the file must be at least
    // kEcrDataOffsetUpper long; the offset of the layout found is checked next.
    if (bytes.size() < kEcrDataOffsetUpper)
        return EcrReadError::TooShort;
    const char hTag = bytes[kEcrLayoutTagAt];
    if (hTag != 'H' && hTag != 'h')
        return EcrReadError::BadTag;
    const bool upper = hTag == 'H';
    const EcrLayout layout = upper ? EcrLayout::Upper : EcrLayout::Lower;
    const std::size_t offset = EcrDataOffset(layout);
    if (bytes.size() < offset)
        return EcrReadError::TooShort;

    EcrDataHeader& header = out.header;
    header.layout = layout;
    const std::size_t h = kEcrFileHeaderSize;
    const auto stampByte = [&](std::size_t i) { return FromBcd(static_cast<unsigned char>(bytes[h + i])); };
    // Years come back as 2000 plus the stored two digits, since the writer keeps only year % 100.
    header.stamp = {2000 + stampByte(5), stampByte(6), stampByte(7), stampByte(8), stampByte(9)};

    const std::size_t i = EcrIBlockAt(upper);
    const std::size_t f = EcrFBlockAt(upper);
    if (bytes[i] != (upper ? 'I' : 'i') || bytes[f] != (upper ? 'F' : 'f'))
        return EcrReadError::BadTag;
    header.fileNo = static_cast<std::uint16_t>(Get16(bytes, i + 3));
    if (upper) {
        header.fieldId = static_cast<unsigned char>(bytes[i + 10]);
        header.recordSize = Get16(bytes, f + kEcrFRecordSizeAt);
        header.recordCount = Get16(bytes, f + EcrFRecordCountAt(upper));
    } else {
        header.fieldId = static_cast<std::uint16_t>(Get16(bytes, i + 10));
        header.recordSize = Get32(bytes, f + kEcrFRecordSizeAt);
        header.recordCount = Get32(bytes, f + EcrFRecordCountAt(upper));
    }
    // The product is taken in 64 bits so that two 32-bit fields cannot wrap; offset is already
    // within the file, so the subtraction cannot wrap either, and bytes after the records are
    // ignored.
    const std::uint64_t size = std::uint64_t{header.recordSize} * header.recordCount;
    if (size > bytes.size() - offset)
        return EcrReadError::RecordsBeyondFile;
    // records points into bytes, which must outlive out.
    out.records = bytes.substr(offset, static_cast<std::size_t>(size));
    return EcrReadError::None;
}

const char* EcrReadErrorText(EcrReadError error)
{
    switch (error) {
    case EcrReadError::None:
        return "";
    case EcrReadError::TooShort:
        return "The ECR data file is too short for its header.";
    case EcrReadError::BadTag:
        return "The file is not an ECR data file.";
    case EcrReadError::RecordsBeyondFile:
        return "The ECR data file is shorter than the records it announces.";
    }
    return "";
}
