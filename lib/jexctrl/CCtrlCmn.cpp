/*
 * Implements the stateless CCtrlCmn helpers. INI reads take a read-only view of the whole file
 * from IniText and look the value up in it. Every INI write, deletion or batch goes through
 * IniText::EditFile, whose callback edits the file's bytes and reports whether anything changed.
 * The key-name builders pad numbers with zeros, the CSV helpers split and join on a single
 * character without quoting, and the folder helpers wrap stat and mkdir on the native form of the
 * path.
 */
#include "CCtrlCmn.h"

#include "JexPath.h"
#include "detail/IniText.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Str(std::string_view s)
{
    return std::string(s);
}

std::string Format(const char* fmt, unsigned value)
{
    char buf[32];
    // snprintf truncates instead of overflowing the buffer; the 16-bit values passed here need at
    // most five digits.
    std::snprintf(buf, sizeof buf, fmt, value);
    return buf;
}

} // namespace

bool CCtrlCmn::GetIniFileString(std::string_view file, std::string_view section, std::string_view key,
                                std::string& text) const
{
    // Cleared first, so a failed read leaves an empty string rather than the caller's old text.
    text.clear();
    std::string_view bytes;
    if (!IniText::ReadFileView(JexNativePath(file), bytes))
        return false;
    return IniText::GetValue(bytes, section, key, text);
}

bool CCtrlCmn::GetIniFileValue(std::string_view file, std::string_view section, std::string_view key,
                               int& value) const
{
    // A missing key or file leaves value at 0 and returns false.
    value = 0;
    std::string text;
    if (!GetIniFileString(file, section, key, text))
        return false;
    value = JexAtoi(text);
    return true;
}

bool CCtrlCmn::SetIniFileString(std::string_view file, std::string_view section,
                                std::optional<std::string_view> key,
                                std::optional<std::string_view> value) const
{
    using IniText::EditResult;
    const std::string path = JexNativePath(file);
    // The section is checked before any of the three branches below, so a bad section fails even a
    // deletion.
    if (!IniText::IsStorableSection(section))
        return false;
    // A read-only file is refused, not replaced behind its owner's back.
    if (JexIsReadOnlyFile(path))
        return false;
    // No key deletes the whole section. The false tells EditFile not to create a missing file. Any
    // result but Failed counts as success, so deleting an absent section returns true.
    if (!key) {
        return IniText::EditFile(path, false, [&](std::string& bytes) {
                   return IniText::DeleteSection(bytes, section);
               }) != EditResult::Failed;
    }
    if (!value) {
        return IniText::EditFile(path, false, [&](std::string& bytes) {
                   return IniText::DeleteKey(bytes, section, *key);
               }) != EditResult::Failed;
    }
    // A name or value that would break the line structure is refused rather than written.
    if (!IniText::IsStorableKey(*key) || !IniText::IsStorableValue(*value))
        return false;
    // Only a set may create the file, hence true here.
    return IniText::EditFile(path, true, [&](std::string& bytes) {
               return IniText::SetValue(bytes, section, *key, *value);
           }) != EditResult::Failed;
}

bool CCtrlCmn::SetIniFileValue(std::string_view file, std::string_view section, std::string_view key,
                               int value) const
{
    // Stored as decimal text: -5 becomes "-5".
    return SetIniFileString(file, section, key, std::to_string(value));
}

bool CCtrlCmn::DelScrOrKeyIniFile(std::string_view file, std::string_view section,
                                  std::optional<std::string_view> key) const
{
    // A nullopt value makes SetIniFileString delete: the key if one is given, otherwise the whole
    // section.
    return SetIniFileString(file, section, key, std::nullopt);
}

bool CCtrlCmn::IsIniValueExact(std::string_view value)
{
    return IniText::ReadsBackAsWritten(value);
}

bool CCtrlCmn::SetIniFileStrings(std::string_view file, const std::vector<CIniWrite>& writes) const
{
    const std::string path = JexNativePath(file);
    if (path.empty() || JexIsReadOnlyFile(path))
        return false;
    // All entries are checked before any edit, so one bad entry fails the whole batch with the
    // file untouched. sets records whether any entry writes a value, which decides whether
    // EditFile may create the file.
    bool sets = false;
    for (const CIniWrite& w : writes) {
        if (!IniText::IsStorableSection(w.section))
            return false;
        // A deletion needs only a valid section; its key and value are not checked.
        if (w.erase)
            continue;
        // Values get the same test as IsIniValueExact.
        if (!IniText::IsStorableKey(w.key) || !IniText::ReadsBackAsWritten(w.value))
            return false;
        sets = true;
    }
    // An empty list succeeds without touching the file, but only after the read-only check above,
    // so a read-only file still fails.
    if (writes.empty())
        return true;
    // Deletions alone never make a file that is not there.
    return IniText::EditFile(path, sets, [&](std::string& bytes) {
               bool changed = false;
               // Entries apply in list order, so a later entry can overwrite or delete what an
               // earlier one set. changed tells EditFile whether there is anything to store.
               for (const CIniWrite& w : writes) {
                   if (!w.erase)
                       changed |= IniText::SetValue(bytes, w.section, w.key, w.value);
                   else if (w.key.empty())
                       changed |= IniText::DeleteSection(bytes, w.section);
                   else
                       changed |= IniText::DeleteKey(bytes, w.section, w.key);
               }
               return changed;
           }) != IniText::EditResult::Failed;
}

void CCtrlCmn::GetIniFileKeyList(std::string_view file, std::string_view section, CStringList& keys) const
{
    keys.clear();
    std::string_view bytes;
    // A file that cannot be read leaves the list empty; otherwise at most kMaxKeyListBlock worth
    // of keys is listed.
    if (!IniText::ReadFileView(JexNativePath(file), bytes))
        return;
    IniText::ListKeys(bytes, section, keys, IniText::kMaxKeyListBlock);
}

void CCtrlCmn::MakeECRNoStr(std::uint16_t ecrNo, std::string& out) const
{
    // The width is a minimum: 7 gives "ECR07", 123 gives "ECR123".
    out = "ECR" + Format("%02u", ecrNo);
}

void CCtrlCmn::MakePortNoStr(std::uint16_t portNo, std::string& out) const
{
    out = "FTPPORT" + Format("%02u", portNo);
}

void CCtrlCmn::MakeFileNoStr(std::uint16_t fileNo, std::string& out) const
{
    // 5 gives "FILE0005".
    out = "FILE" + Format("%04u", fileNo);
}

void CCtrlCmn::MakeFldIDKeyStr(std::uint16_t fieldNo, std::string& out) const
{
    // 3 gives "F03N", and MakeFldLenKeyStr gives "F03L".
    out = "F" + Format("%02u", fieldNo) + "N";
}

void CCtrlCmn::MakeFldLenKeyStr(std::uint16_t fieldNo, std::string& out) const
{
    out = "F" + Format("%02u", fieldNo) + "L";
}

void CCtrlCmn::MakePrtLogoSct(std::string_view model, std::string& out) const
{
    out = "PRTLOGO_" + Str(model);
}

std::int16_t CCtrlCmn::GetECRNoFromStr(std::string_view text) const
{
    // Text shorter than three characters, or not starting with ECR in either letter case, gives 0;
    // "ecr07" gives 7.
    if (text.size() < 3)
        return 0;
    // Plain ASCII upper-casing, independent of locale.
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; };
    if (up(text[0]) != 'E' || up(text[1]) != 'C' || up(text[2]) != 'R')
        return 0;
    return static_cast<std::int16_t>(JexAtoi(text.substr(3)));
}

void CCtrlCmn::DivideString(std::string_view text, char delimiter, CStringList& items) const
{
    items.clear();
    // Each delimiter ends one item. "a,,b" gives "a", "", "b"; a trailing delimiter gives a last
    // empty item; empty text gives one empty item.
    for (;;) {
        std::size_t at = text.find(delimiter);
        if (at == std::string_view::npos) {
            items.emplace_back(text);
            return;
        }
        items.emplace_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
}

void CCtrlCmn::DivCSVString(std::string_view text, CStringList& items) const
{
    DivideString(text, ',', items);
}

void CCtrlCmn::DivCSVWord(std::string_view text, CWordArray& values) const
{
    values.clear();
    CStringList items;
    DivCSVString(text, items);
    // Each item goes through JexAtoi and is cut to 16 bits; because of DivideString, empty text
    // still yields one entry.
    for (const std::string& item : items)
        values.push_back(static_cast<std::uint16_t>(JexAtoi(item)));
}

void CCtrlCmn::DivCSVDWord(std::string_view text, CDWordArray& values) const
{
    values.clear();
    CStringList items;
    DivCSVString(text, items);
    for (const std::string& item : items)
        values.push_back(static_cast<std::uint32_t>(JexAtoi(item)));
}

void CCtrlCmn::CmbCSVAddVal(int value, std::string& text, int addComma) const
{
    // addComma is used as a flag. The joiners pass i + 1 < size, so only the last item has no
    // comma: {1,2,3} gives "1,2,3".
    text += std::to_string(value);
    if (addComma)
        text += ',';
}

void CCtrlCmn::CmbCSVAddStr(std::string_view item, std::string& text, int addComma) const
{
    text += item;
    if (addComma)
        text += ',';
}

void CCtrlCmn::CmbCSVWord(const CWordArray& values, std::string& text) const
{
    text.clear();
    // An empty array gives empty text.
    for (std::size_t i = 0; i < values.size(); ++i)
        CmbCSVAddVal(values[i], text, i + 1 < values.size());
}

void CCtrlCmn::CmbCSVDWord(const CDWordArray& values, std::string& text) const
{
    text.clear();
    for (std::size_t i = 0; i < values.size(); ++i)
        CmbCSVAddVal(static_cast<int>(values[i]), text, i + 1 < values.size());
}

bool CCtrlCmn::ChechValInArray(const CWordArray& values, std::uint16_t value) const
{
    // Linear search; duplicates make no difference.
    for (std::uint16_t v : values) {
        if (v == value)
            return true;
    }
    return false;
}

bool CCtrlCmn::ChechValInArray(const CDWordArray& values, std::uint32_t value) const
{
    for (std::uint32_t v : values) {
        if (v == value)
            return true;
    }
    return false;
}

void CCtrlCmn::GetFolderFromFullPath(std::string_view path, std::string& folder) const
{
    folder.clear();
    // Scans back for the last separator, either kind as the header allows, and keeps what lies
    // before it. "a/b/c" gives "a/b", and "/a" gives "/" rather than empty. A path without a
    // separator leaves folder empty.
    for (std::size_t i = path.size(); i > 0; --i) {
        if (JexIsPathSep(path[i - 1])) {
            folder.assign(path.substr(0, i - 1));
            if (folder.empty() && path[0] == '/')
                folder = "/";
            return;
        }
    }
}

bool CCtrlCmn::GetExistFilePath(std::string_view fileName, std::string& folder) const
{
    // An existing non-directory file gives the current working directory. Anything else, an empty
    // name included, falls back to the program folder, and the result is false only if that is
    // empty too.
    if (!fileName.empty()) {
        struct stat st {};
        if (::stat(JexNativePath(fileName).c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
            std::string cwd = JexNormalisePath(".");
            if (!cwd.empty()) {
                folder = cwd;
                return true;
            }
        }
    }
    std::string program = JexProgramFolder();
    if (program.empty())
        return false;
    folder = program;
    return true;
}

bool CCtrlCmn::CheckExistDir(std::string_view path) const
{
    std::string p = JexNativePath(path);
    // Trailing slashes are trimmed but a lone "/" is kept, so "a/b/" is tested as "a/b".
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    if (p.empty())
        return false;
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CCtrlCmn::CreateOneDir(std::string_view path) const
{
    const std::string p = JexNativePath(path);
    if (p.empty())
        return false;
    // An existing directory counts as success. So does a mkdir failing with EEXIST when the path
    // is then found to be a directory; a plain file in the way fails.
    auto make = [this](const std::string& prefix) {
        if (CheckExistDir(prefix))
            return true;
        return ::mkdir(prefix.c_str(), 0777) == 0 || (errno == EEXIST && CheckExistDir(prefix));
    };
    // The root of an absolute path is never created; a relative path's first folder is.
    std::size_t i = 0;
    // Skipping leading slashes keeps the loop from trying to make "/" or an empty prefix.
    if (p[0] == '/') {
        while (i < p.size() && p[i] == '/')
            ++i;
    }
    for (; i < p.size(); ++i) {
        // Each prefix ending just before a separator is made in turn, and a run of slashes yields
        // only one prefix: "/x/y" makes "/x" then "/x/y".
        if (p[i] == '/' && i > 0 && p[i - 1] != '/') {
            if (!make(p.substr(0, i)))
                return false;
        }
    }
    // With a trailing slash, "a/b/" makes "a" and "a/b", and then "a/b/", which CheckExistDir
    // trims and finds.
    return make(p);
}
