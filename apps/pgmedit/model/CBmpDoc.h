#pragma once
// The graphic logo document: a monochrome picture with a comment, read from a 1-bit Windows
// bitmap (the comment stored between its colour table and its dots) or from the ECR's ".DAT" logo
// form (a 160-byte header with the comment, then the dots; the profile gives its size), and
// written in either form. A frame of the ECR's logo size lies over the picture; saving keeps
// exactly the framed dots.

#include "CCutilProfile.h"
#include "PgmDiskFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A picture of one bit per dot, rows from the bottom up, each row padded to four bytes: a set bit
// is white, a clear bit black.
struct CMonoPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rows;

    static std::size_t StrideOf(int width) { return ((static_cast<std::size_t>(width) + 31) / 32) * 4; }
    std::size_t Stride() const { return StrideOf(width); }
    // Dot (x, y) counted from the top left corner.
    bool IsWhite(int x, int y) const;
    void SetWhite(int x, int y, bool white);
    // The area w × h at (x, y) from the top left corner, as a picture of its own.
    CMonoPicture Cut(int x, int y, int w, int h) const;
    bool operator==(const CMonoPicture&) const = default;
};

namespace BmpLogo {

// The size of a ".DAT" logo's header: comment block, "H", "I" and "F" blocks.
inline constexpr std::size_t kDatHeaderSize = 160;
// The comment block holds this many characters before its terminating zero.
inline constexpr std::size_t kCommentMax = 123;

enum class ReadError {
    None,
    NotMonochrome,  // "Bit map is not monochrome."
    Unreadable,     // "DIB file cannot be read."
    TooLarge,       // "DIB file is too large."
};

struct ReadResult {
    ReadError error = ReadError::None;
    std::string detail;  // what exactly is wrong, for the operator
    CMonoPicture picture;
    std::string comment;
};

// A bitmap file: "BM", a 1-bit uncompressed picture stored bottom-up, a colour table of at most
// two entries, the comment between the colour table and the dots. A colour table whose first
// entry is the lighter one is turned round so that the dots keep their look.
ReadResult ReadBitmap(std::string_view bytes);
// A ".DAT" logo of the given size: at least its header and its dots.
ReadResult ReadDat(std::string_view bytes, int width, int height);

std::string WriteBitmap(const CMonoPicture& picture, std::string_view comment);
std::string WriteDat(const CMonoPicture& picture, std::string_view comment);

// True for a name whose suffix is ".DAT" in any case; a name without a suffix has no form.
bool IsDatName(std::string_view path);
bool HasSuffix(std::string_view path);

}  // namespace BmpLogo

class CBmpDoc {
public:
    enum class Result {
        Ok,
        CannotOpen,     // the file cannot be opened or read
        NoSuffix,       // "File suffix %1 is not correct."
        NoLogoSize,     // the profile gives the file no logo size
        NotMonochrome,  // "Bit map is not monochrome."
        Unreadable,     // "DIB file cannot be read."
        TooLarge,       // "DIB file is too large."
        TooSmall,       // the picture is smaller than the logo
        WriteFailed,    // "DIB file cannot be written."
        ChangedOnDisk,  // another program changed the file since it was read
    };

    explicit CBmpDoc(CCutilProfile profile);

    // The operator's words for a result; the file name fills "%1".
    std::string Message(Result result) const;

    Result OnOpenDocument(const std::string& path);
    // Reading bytes already in memory with a given logo size.
    Result LoadBytes(const std::string& path, std::string_view bytes, int logoWidth, int logoHeight);
    // Writes the framed area in the form the path's suffix names, the comment with it; the
    // framed area then becomes the picture. Another path (Save As) becomes the document's file.
    Result Save(bool overwriteChanged = false);
    Result SaveAs(const std::string& path);
    // The bytes a save would write to a file of that name.
    std::optional<std::string> SaveBytes(std::string_view path) const;

    const CMonoPicture& Picture() const { return m_picture; }
    int LogoWidth() const { return m_logoWidth; }
    int LogoHeight() const { return m_logoHeight; }
    // The frame's top left corner in the picture, always inside it.
    int FrameX() const { return m_frameX; }
    int FrameY() const { return m_frameY; }
    void MoveFrame(int x, int y);

    const std::string& Comment() const { return m_comment; }
    void SetComment(std::string comment);
    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }
    const std::string& GetPathName() const { return m_path; }
    std::string GetFileName() const;
    const std::string& Detail() const { return m_detail; }
    const CCutilProfile& Profile() const { return m_profile; }

private:
    Result Write(const std::string& path, bool as, bool overwriteChanged);

    CCutilProfile m_profile;
    std::string m_path;
    CMonoPicture m_picture;
    std::string m_comment;
    std::string m_detail;
    std::string m_suffixName;  // the name a suffix message shows
    int m_logoWidth = 0, m_logoHeight = 0;
    int m_frameX = 0, m_frameY = 0;
    bool m_modified = false;
    CPgmDiskFile m_disk;
};
