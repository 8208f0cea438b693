#pragma once
// The bitmap checks and file operations that the graphic logo and touch key conversions share:
// whether a bitmap may be taken into a list, the working copies, and the touch key and logo
// file writers and readers over real files.

#include "BmpImage.h"
#include "EcrDataFile.h"
#include "KeyDatFile.h"
#include "LogoDatFile.h"

#include <string>
#include <vector>

class UTBmjex {
public:
    // The sizes a bitmap is checked against: settings 52 (width), 53 (height), 54 (bits).
    void SetLimits(int width, int height, int bits);
    // With a table, a bitmap must also fit one key image block of it; null: no such rule.
    void SetKeyTable(const KeyFileTable* table) { m_keyTable = table; }

    // Loose: at most the width and height, with exactly the bits per pixel. Both modes also
    // take exactly width × height, or (height ÷ 2) × (2 × width), at 1, 8 or 24 bits. Top-down
    // bitmaps are measured by their real height. Beyond the headers, the pixels must be
    // readable: compressed, cut short or otherwise broken bitmaps fail.
    bool ChkBmpFile(const std::string& path, bool loose);
    const BmpHeaders& LastHeaders() const { return m_headers; }

    // True at once when both paths name the same file; otherwise the destination is replaced
    // by a copy of the source. A working copy lives only as long as its run and is not flushed
    // to the disk; a kept copy (the kind folder's) is.
    static bool CopyWorkFile(const std::string& source, const std::string& destination);
    static bool CopyKeptFile(const std::string& source, const std::string& destination);
    // Creates the folder, or empties it of files (sub-folders stay).
    static void ClearWorkFol(const std::string& folder);

    // Writes the touch key file of the given working copies (in button order) into the program
    // folder; false when a copy cannot be read or the file cannot be written, which then stays
    // as it was.
    static bool MakeKeyDat(const std::string& programDir, const std::string& workDir, const std::vector<std::string>& names,
                           const KeyFileTable& table, EcrLayout layout);
    // Writes one 24-bit bitmap per button of a touch key file into keyDir; paths[k - 1] is the
    // bitmap of button k. False, with no paths, when the file cannot be read or is broken.
    static bool KeyDatToBmp(std::vector<std::string>& paths, const std::string& file, const std::string& keyDir,
                            EcrLayout layout, const KeyFileTable& table);
    // Writes BMP001.BMP of a logo file into logoDir; paths holds it as its only entry. True
    // with no path when the file holds no logo data.
    static bool LogoDatToBmp(std::vector<std::string>& paths, const std::string& file, const std::string& logoDir,
                             const LogoGeometry& geometry, EcrLayout layout);

private:
    int m_width = 0;
    int m_height = 0;
    int m_bits = 0;
    const KeyFileTable* m_keyTable = nullptr;
    BmpHeaders m_headers;
};
