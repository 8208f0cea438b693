#pragma once
// The classic editor's files, read from bytes and written to bytes: its reading and writing of the
// table file (which keeps the lines of the other two check windows as they stand and follows the
// file's own record count), its layout file in canvas coordinates, the message table
// "imessage.txt", its side lists' key files, and the preview bitmap made from an image file.

#include "CChkObjRecord.h"
#include "EcrTextFile.h"
#include "TablemapObject.h"

#include <string>
#include <string_view>
#include <vector>

namespace Tablemap {

inline constexpr char kWrongRecordCount[] = "Number of record of FILE795 is wrong.";
inline constexpr int kNewTableRecords = 240;

// Table file as read ------------------------------------------------------------------------------

struct TableRead {
    int count = 0;                    // record lines read (at most 240)
    bool wrong = false;               // a count other than 90, 150 or 240
    std::string message;              // the message to show when asked for, empty when none
    std::vector<ChkWnd::CChkObjRecord> records;
};

constexpr bool IsTableCount(int count) { return count == 90 || count == 150 || count == 240; }

// Reads FILE795P.TXT's bytes: the C, H and F lines checked, then the records taken from the last
// 124 hexadecimal digits of each line that begins with a digit.
TableRead ParseTableFile(std::string_view bytes);

// What Convert asks before it replaces a table file that cannot be split into windows: what is
// wrong with it, what is lost, and that a copy of it is kept.
std::string ReplaceWrongTableQuestion(const TableRead& read);

// The first record (from 0) of an image type's third, of a file with count records; -1 for 796.
int WindowStart(int imageType, int count);

// The new table file: the old file's lines outside the image type's third kept as they stand
// (lines that are no records before or after the records, where they were),
// the third made from the keys and tables in list order and empty records after them. With no
// usable old file (or a count other than 90, 150 or 240) a new file of newCount records.
std::string MakeTableFile(int imageType, int countAtStart, bool haveOld, std::string_view oldBytes,
                          const std::vector<ChkWnd::CChkObjRecord>& records, int newCount,
                          const EcrText::DateTime& when);

// Layout file -------------------------------------------------------------------------------------

// The layout of the canvas: the background's position, then every object in list order.
std::string MakeLayout(int background, const std::vector<TmObject>& objects);

struct LayoutRead {
    bool ok = false;                  // false: "Wrong PAN file."
    int background = 0;
    std::vector<TmObject> objects;    // bitmaps with their path; image index set by the caller
};
// Groups smaller than 30 in either direction are skipped; texts trimmed and padded to 20.
LayoutRead ParseLayout(std::string_view text);

// Message table -----------------------------------------------------------------------------------

class CTablemapMessages {
public:
    CTablemapMessages();
    // Entries from the text of "imessage.txt": 0 stays "Index 0 not used", each line that does not
    // begin with "#" adds the next, from character 11 on. Entries the file does not reach keep
    // their built-in text.
    void Parse(std::string_view text);
    // The text of an entry; empty for one that does not exist.
    const std::string& Text(int entry) const;
    int Count() const { return static_cast<int>(m_texts.size()); }

private:
    std::vector<std::string> m_texts;
};

// Side lists --------------------------------------------------------------------------------------

struct KeyRow {
    std::string text;
    int function = 0;
    std::uint32_t number = 0;   // existing functions: the record number
    bool operator==(const KeyRow&) const = default;
};
// "System functions" from funckey.txt: lines of model 402 or of a model number 0 from character 2.
std::vector<KeyRow> ParseSystemKeys(std::string_view text);
// "Existing functions" from FILE002P.TXT: one row per record line after the three header lines.
std::vector<KeyRow> ParseExistingFunctions(std::string_view bytes);

// Preview -----------------------------------------------------------------------------------------

// A 24-bit Windows bitmap of 1024 x 768 pixels from RGB rows (3 bytes a pixel, from the top).
std::string PreviewBitmap(const std::vector<std::uint8_t>& rgb);

// Screen settings ---------------------------------------------------------------------------------

// The canvas size from the stored selection "WIDTH:HEIGHT:": a width of 800 or more, a height of
// 600 or more (only with its colon); what is not given keeps the value passed in.
void CanvasSizeFrom(std::string_view select, int& width, int& height);

} // namespace Tablemap
