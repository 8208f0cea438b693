/*
 * Reads and writes the ECR's journal data file: stamp readers for the binary and text forms, a
 * whole-file record check, conversion to a printable text journal, and a generator for test data.
 * The binary date is stored with a zero-run escape, which DecodeDate reads and AppendEscaped
 * writes. Because records begin right after the escaped date, their offset varies with its length.
 * JrnReadRecords and JrnMakeBinary both use JrnCrc32 over everything before the end record.
 */
#include "JournalData.h"

#include <array>
#include <cstdio>

namespace {

std::optional<int> Bcd(std::uint8_t byte)
{
    // Each nibble must be a decimal digit: 0x25 gives 25, and 0x2A gives none.
    const int high = byte >> 4;
    const int low = byte & 0x0F;
    if (high > 9 || low > 9)
        return std::nullopt;
    return high * 10 + low;
}

// Only the last two decimal digits are kept, so 123 gives 0x23.
std::uint8_t ToBcd(int value) { return std::uint8_t(((value / 10) % 10) << 4 | (value % 10)); }

std::optional<int> Digits(std::string_view text, std::size_t at)
{
    if (at + 2 > text.size())
        return std::nullopt;
    const char a = text[at];
    const char b = text[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9')
        return std::nullopt;
    return (a - '0') * 10 + (b - '0');
}

// Decodes the seven escaped date bytes from `at`; the position after them, or none when the
// file ends first.
std::optional<std::size_t> DecodeDate(std::string_view bytes, std::size_t at, std::array<std::uint8_t, 7>& date)
{
    std::size_t filled = 0;
    while (filled < date.size()) {
        if (at >= bytes.size())
            return std::nullopt;
        const auto byte = static_cast<std::uint8_t>(bytes[at++]);
        // Any byte other than 0xFE is taken as it is, zero included.
        if (byte != 0xFE) {
            date[filled++] = byte;
            continue;
        }
        if (at >= bytes.size())
            return std::nullopt;
        // 0xFE is followed by a count: FE 02 25 06 fills two zeros, then 0x25 and 0x06.
        const auto count = static_cast<std::uint8_t>(bytes[at++]);
        // A run that would reach beyond the seventh byte is cut there.
        for (int i = 0; i < count && filled < date.size(); ++i)
            date[filled++] = 0;
    }
    // The returned position is where the journal records begin.
    return at;
}

void AppendEscaped(std::string& out, const std::array<std::uint8_t, 7>& date)
{
    for (std::size_t i = 0; i < date.size();) {
        // Zeros are always written as a run, even a single one, so {0,0,0x25,...} gives FE 02 25.
        // A run never exceeds seven.
        if (date[i] != 0) {
            out += char(date[i++]);
            continue;
        }
        std::size_t run = 0;
        while (i + run < date.size() && date[i + run] == 0)
            ++run;
        out += char(0xFE);
        out += char(run);
        i += run;
    }
}

// Gregorian rule: 2000 is a leap year, 2100 is not.
bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

} // namespace

bool JrnStamp::IsCalendarDate() const
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Only month and day are checked; the year passes whatever it is and only decides February's
    // length.
    if (month < 1 || month > 12 || day < 1)
        return false;
    // For example, 2024-02-29 is a calendar date and 2023-02-29 is not.
    const int last = kDays[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0);
    return day <= last;
}

JrnStampRead JrnReadBinaryStamp(std::string_view bytes)
{
    JrnStampRead read;
    std::array<std::uint8_t, 7> date{};
    // A file of 130 bytes or fewer lacks the machine byte. A DecodeDate failure means the file
    // ends inside the escaped date. Both report TooShort.
    if (bytes.size() <= kJrnMachineOffset || !DecodeDate(bytes, kJrnDateOffset, date)) {
        read.error = JrnReadError::TooShort;
        return read;
    }
    const auto machine = Bcd(static_cast<std::uint8_t>(bytes[kJrnMachineOffset]));
    // Date bytes 0 and 1 are never read. The two-digit year gets 2000 added, so 0x25 reads as
    // 2025.
    const auto year = Bcd(date[2]);
    const auto month = Bcd(date[3]);
    const auto day = Bcd(date[4]);
    if (!machine || !year || !month || !day) {
        read.error = JrnReadError::NotBcd;
        return read;
    }
    read.stamp = JrnStamp{*machine, 2000 + *year, *month, *day};
    return read;
}

JrnStampRead JrnReadTextStamp(std::string_view bytes)
{
    JrnStampRead read;
    // Starts as NotJournal, so every early return that finds no proper C or H line reports that.
    read.error = JrnReadError::NotJournal;
    const std::size_t end1 = bytes.find('\n');
    if (end1 == std::string_view::npos)
        return read;
    std::string_view first = bytes.substr(0, end1);
    if (!first.empty() && first.back() == '\r')
        first.remove_suffix(1);
    // The C line must match exactly once a trailing CR is dropped. A file with no line end at all
    // is not a journal.
    if (first != "\"C\",\"n:Z0058:\"")
        return read;
    std::string_view rest = bytes.substr(end1 + 1);
    std::string_view h = rest.substr(0, rest.find('\n'));
    if (!h.empty() && h.back() == '\r')
        h.remove_suffix(1);
    // The line right after the C line must open with "H" or "h" in quotes.
    if (h.size() < 3 || (h.substr(0, 3) != "\"H\"" && h.substr(0, 3) != "\"h\""))
        return read;
    // Fixed character positions in the H line: machine at 10-11, YY at 22-23, MM at 24-25, DD at
    // 26-27.
    const auto machine = Digits(h, 10);
    const auto year = Digits(h, 22);
    const auto month = Digits(h, 24);
    const auto day = Digits(h, 26);
    if (!machine || !year || !month || !day) {
        // A line too short to hold the day reports TooShort. A long enough line with non-digits
        // reports NotBcd, the same error the binary reader uses for bad digits.
        read.error = h.size() < 28 ? JrnReadError::TooShort : JrnReadError::NotBcd;
        return read;
    }
    read.error = JrnReadError::None;
    read.stamp = JrnStamp{*machine, 2000 + *year, *month, *day};
    return read;
}

std::string JrnHeaderBlock(int machine)
{
    // The block is 260 zero bytes with the file id at the start. The machine number is put at 130
    // as a raw byte, not BCD.
    std::string block(kJrnHeaderBlockSize, '\0');
    block.replace(0, 8, kJrnFileId);
    block[128] = char(0x68);
    block[129] = char(0x24);
    block[130] = char(std::uint8_t(machine));
    block[160] = char(0x49);
    block[162] = char(0x0A);
    block[173] = char(0x66);
    block[182] = char(0x29);
    return block;
}

std::uint32_t JrnCrc32(std::string_view bytes)
{
    // The table is built once, on the first call.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Standard CRC-32 with an all-ones start and a final inversion; the bytes "123456789" give
    // 0xCBF43926.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : bytes)
        crc = table[(crc ^ static_cast<std::uint8_t>(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::optional<std::vector<JrnRecord>> JrnReadRecords(std::string_view bytes, std::string* why)
{
    // Every failure passes through here, so `why` is written only when a pointer was passed.
    const auto fail = [why](const char* reason) -> std::optional<std::vector<JrnRecord>> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (bytes.substr(0, 8) != kJrnFileId)
        return fail("the file does not begin as a journal");
    std::array<std::uint8_t, 7> date{};
    const std::optional<std::size_t> body = DecodeDate(bytes, kJrnDateOffset, date);
    // The header must hold the machine byte and the whole escaped date.
    if (bytes.size() <= kJrnMachineOffset || !body)
        return fail("the file ends inside its header");
    std::vector<JrnRecord> records;
    std::size_t at = *body;
    while (true) {
        // Each record needs its type and length bytes. A file that runs out between records never
        // had an end record.
        if (at + 2 > bytes.size())
            return fail("the journal ends without its end record");
        const auto type = static_cast<std::uint8_t>(bytes[at]);
        // The length is a single byte, so a record carries at most 255 bytes.
        const std::size_t length = static_cast<std::uint8_t>(bytes[at + 1]);
        if (at + 2 + length > bytes.size())
            return fail("a record reaches beyond the end of the file");
        const std::string_view payload = bytes.substr(at + 2, length);
        if (type == kJrnEnd) {
            if (length != 4)
                return fail("the end record is damaged");
            std::uint32_t crc = 0;
            // The stored sum is little-endian: payload bytes 0 to 3 are its low to high bytes.
            for (int i = 0; i < 4; ++i)
                crc |= std::uint32_t(static_cast<std::uint8_t>(payload[i])) << (8 * i);
            // The sum covers every byte from offset 0 up to the end record's type byte, header
            // included.
            if (crc != JrnCrc32(bytes.substr(0, at)))
                return fail("the journal's check sum does not match");
            // The end record's 2 header bytes and 4 CRC bytes must close the file exactly.
            if (at + 6 != bytes.size())
                return fail("bytes follow the end of the journal");
            return records;
        }
        if (type != kJrnLine && type != kJrnReceipt && type != kJrnWideLine)
            return fail("a record of an unknown kind");
        // Checking the receipt length here lets JrnToText read bytes 0 to 5 without further
        // checks.
        if (type == kJrnReceipt && length != 6)
            return fail("a receipt record is damaged");
        records.push_back({type, std::string(payload)});
        at += 2 + length;
    }
}

std::optional<std::string> JrnToText(std::string_view bytes, std::string_view model, std::string* why)
{
    // The stamp is read first so that the heading has its machine and date. JrnReadBinaryStamp
    // gives no reason text, so `why` is filled here.
    const JrnStampRead stamp = JrnReadBinaryStamp(bytes);
    if (!stamp.stamp) {
        if (why)
            *why = "the journal has no readable machine number and date";
        return std::nullopt;
    }
    const auto records = JrnReadRecords(bytes, why);
    if (!records)
        return std::nullopt;
    std::string text;
    char line[160];
    // %.40s cuts the model to 40 characters; the heading, like every line, ends in CR LF.
    std::snprintf(line, sizeof line, "ELECTRONIC JOURNAL  %.40s  MACHINE %02d  %04d-%02d-%02d\r\n",
                  std::string(model).c_str(), stamp.stamp->machine, stamp.stamp->year, stamp.stamp->month,
                  stamp.stamp->day);
    text += line;
    text += std::string(40, '=') + "\r\n";
    for (const JrnRecord& record : *records) {
        switch (record.type) {
        case kJrnLine:
            // The bytes are copied as they are, still in the ECR's code page.
            text += record.bytes + "\r\n";
            break;
        case kJrnWideLine: {
            std::string wide;
            // Double width is shown by a space between characters, so "TOTAL" becomes "T O T A L".
            for (std::size_t i = 0; i < record.bytes.size(); ++i) {
                if (i)
                    wide += ' ';
                wide += record.bytes[i];
            }
            text += wide + "\r\n";
            break;
        }
        case kJrnReceipt: {
            std::uint32_t number = 0;
            for (int i = 0; i < 4; ++i)
                number |= std::uint32_t(static_cast<std::uint8_t>(record.bytes[i])) << (8 * i);
            // An hour or minute that is not BCD shows as 00 instead of failing the conversion.
            const auto hour = Bcd(static_cast<std::uint8_t>(record.bytes[4]));
            const auto minute = Bcd(static_cast<std::uint8_t>(record.bytes[5]));
            std::snprintf(line, sizeof line, "---- #%06u  %02d:%02d %s\r\n", unsigned(number), hour.value_or(0),
                          minute.value_or(0), std::string(21, '-').c_str());
            text += line;
            break;
        }
        default:
            break;
        }
    }
    return text;
}

std::string JrnMakeBinary(int machine, int year, int month, int day, int hour, int minute,
                          const std::vector<std::vector<std::string>>& receipts, std::uint32_t firstNumber)
{
    // 130 zero bytes with the id written over the first 8, so the next byte lands at
    // kJrnMachineOffset.
    std::string out(kJrnMachineOffset, '\0');
    out.replace(0, 8, kJrnFileId);
    // Written as BCD here, unlike JrnHeaderBlock's raw byte, so that JrnReadBinaryStamp reads it
    // back.
    out += char(ToBcd(machine));
    // Date bytes 0 and 1 are zero, so the escaped date always begins FE 02.
    AppendEscaped(out, {0, 0, ToBcd(year % 100), ToBcd(month), ToBcd(day), ToBcd(hour), ToBcd(minute)});
    std::uint32_t number = firstNumber;
    // Minutes since midnight. Each receipt is stamped 7 minutes after the one before, and % 24
    // wraps the hour, so 23:58 is followed by 00:05.
    int clock = hour * 60 + minute;
    for (const auto& receipt : receipts) {
        out += char(kJrnReceipt);
        out += char(6);
        for (int i = 0; i < 4; ++i)
            out += char((number >> (8 * i)) & 0xFF);
        out += char(ToBcd((clock / 60) % 24));
        out += char(ToBcd(clock % 60));
        ++number;
        clock += 7;
        for (std::string text : receipt) {
            std::uint8_t type = kJrnLine;
            // A leading 0x03 byte marks double width and is removed, so it never reaches the
            // record's text.
            if (!text.empty() && text[0] == '\x03') {
                type = kJrnWideLine;
                text.erase(0, 1);
            }
            // Lines longer than 255 bytes are cut to fit the one-byte length.
            if (text.size() > 255)
                text.resize(255);
            out += char(type);
            out += char(text.size());
            out += text;
        }
    }
    // The sum is taken before the end record is appended, which is exactly the range
    // JrnReadRecords checks.
    const std::uint32_t crc = JrnCrc32(out);
    out += char(kJrnEnd);
    out += char(4);
    for (int i = 0; i < 4; ++i)
        out += char((crc >> (8 * i)) & 0xFF);
    return out;
}
