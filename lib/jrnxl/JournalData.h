#pragma once
// The journal data file an ECR hands out as programming file 58 ("FILE0058P.DAT"), in its two
// forms, and the text journal made from the binary form.
//
// Binary form (Online and Inline lines):
//   0    8  "n:Z0058:"
//   8  122  not read (zero)
//   130   1  machine number, two BCD digits
//   131   -  seven date bytes with a zero-run escape (0xFE n stands for n zero bytes): byte 2
//           year - 2000, byte 3 month, byte 4 day, byte 5 hour, byte 6 minute, two BCD digits
//           each; bytes 0 and 1 are not read
//   then the journal records, each a type byte, a length byte and that many bytes:
//     0x01  a printed line (the ECR's code page)
//     0x02  a receipt begins: consecutive number (4 bytes, little-endian), hour, minute (BCD)
//     0x03  a printed line in double width
//     0xFF  end: CRC-32 (little-endian) of every byte of the file before this record
// Text form (FTP line): an ECR text file whose first line is "C","n:Z0058:" and whose H line
// carries the machine number at characters 10-11 and the date (YYMMDD) at characters 22-27.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char kJrnFileId[] = "n:Z0058:";
inline constexpr std::size_t kJrnMachineOffset = 130;
inline constexpr std::size_t kJrnDateOffset = 131;
inline constexpr std::size_t kJrnHeaderBlockSize = 260;
// The largest journal data file read: a few months of a busy till stay far below it.
inline constexpr std::uint64_t kJrnMaxDataBytes = 256ull << 20;

// Machine number and date as the data file carries them. The date is read as digits; whether it
// is a real calendar date is for the caller to decide.
struct JrnStamp {
    int machine = 0;
    int year = 0;  // four digits
    int month = 0;
    int day = 0;

    bool IsCalendarDate() const;
    bool operator==(const JrnStamp&) const = default;
};

enum class JrnReadError {
    None,
    TooShort,      // the file ends before the machine number and the date
    NotBcd,        // the machine number or the date is not made of decimal digits
    NotJournal,    // a text journal without its C line "n:Z0058:" or without an H line
};

struct JrnStampRead {
    std::optional<JrnStamp> stamp;
    JrnReadError error = JrnReadError::None;
};

// The machine number and date of a binary journal data file.
JrnStampRead JrnReadBinaryStamp(std::string_view bytes);
// The same from the text form.
JrnStampRead JrnReadTextStamp(std::string_view bytes);
// The 260-byte companion of a text journal.
std::string JrnHeaderBlock(int machine);

// One record of a binary journal.
struct JrnRecord {
    std::uint8_t type = 0;
    std::string bytes;
};
enum : std::uint8_t { kJrnLine = 0x01, kJrnReceipt = 0x02, kJrnWideLine = 0x03, kJrnEnd = 0xFF };

// The records of a binary journal, checked whole (header, every record inside the file, known
// types, the end record with the right CRC-32 and nothing after it); none when it is damaged,
// with the reason in `why`.
std::optional<std::vector<JrnRecord>> JrnReadRecords(std::string_view bytes, std::string* why = nullptr);

// The readable text journal of a binary journal: a heading with the model, machine and date,
// then one line per printed line. Empty when the data cannot be read.
std::optional<std::string> JrnToText(std::string_view bytes, std::string_view model, std::string* why = nullptr);

// A binary journal of the given lines, as an ECR writes it (the simulator hands such files
// out). Each receipt is a list of printed lines; a line starting with "\x03" is double width.
std::string JrnMakeBinary(int machine, int year, int month, int day, int hour, int minute,
                          const std::vector<std::vector<std::string>>& receipts, std::uint32_t firstNumber = 1);

std::uint32_t JrnCrc32(std::string_view bytes);
