// Fuzz target of the model profile readers. The input is a profile. The fields, tax table and
// bit model of every listed programming file (and of file 1) are read and must keep their
// shape: masks exactly as wide as their fields, widths within bounds, one digit mark and one
// nibble per digit of a bit field. Every line of the input is also taken as a file name. A
// profile whose first byte is a blank also has its fields written back, and they must read back
// as written.

#include "CBitField.h"
#include "CCtrlCmn.h"
#include "CCutilProfile.h"
#include "FuzzScratch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

// Upper bound for a field length, a tax field length and the length of a digit list.
constexpr std::int32_t kMaxWidth = 4096;
// At most this many listed programming files are checked per input, plus file 1.
constexpr std::size_t kMaxFiles = 8;
// A NUM_RECORDS value above this skips the bit model checks.
constexpr int kMaxRecords = 64;

// A scratch folder holding the profile file. The destructor removes the whole tree and ignores any
// error through the error_code.
struct Folder {
    std::string root;
    std::string profile;

    Folder()
    {
        root = fuzzscratch::MakeFolder("jexfuzz");
        profile = root + "/MZ4150.ini";
    }
    ~Folder()
    {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

// Aborts, so the fuzzer records the input as a crash.
void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// Each field must be non-null and numbered from 1, with a length from 0 to kMaxWidth, a mask
// exactly as long as that length, a class from numeric to PLU code, and shown and editable flags
// of 0 or 1.
void CheckFields(const CFieldList& fields)
{
    for (const auto& f : fields) {
        Check(f != nullptr);
        Check(f->fieldNo >= 1);
        Check(f->length >= 0 && f->length <= kMaxWidth);
        Check(f->mask.size() == std::size_t(f->length));
        Check(f->fieldClass >= FIELD_CLASS_NUMERIC && f->fieldClass <= FIELD_CLASS_PLUCODE);
        Check(f->shown == 0 || f->shown == 1);
        Check(f->editable == 0 || f->editable == 1);
    }
}

void CheckTaxTable(const CCutilProfile& profile, const std::string& name)
{
    CFieldList tax;
    profile.GetTaxTable(name, tax);
    // A tax table always has 8 fields plus either 5 or 60, and none of them has a mask.
    Check(tax.size() == 8 + 5 || tax.size() == 8 + 60);
    for (const auto& f : tax)
        Check(f->length >= 0 && f->length <= kMaxWidth && f->mask.empty());
}

// The editor's order of calls when it opens a file, then every layout the model can select.
void CheckBits(const std::string& path, const std::string& name)
{
    CCutilProfile profile(path);
    CFieldList fields;
    profile.GetPGMField(name, fields);
    if (!profile.IsBitInfoExists(name, fields))
        return;
    for (const auto& f : fields)
        Check(f->fieldClass != FIELD_CLASS_BIT || !profile.GetBitFieldIds().empty());
    // Stays -1 for a file that is not special.
    int records = -1;
    if (profile.IsSpecialBITFile(name)) {
        const std::string section = CCutilProfile::GetFileName(name);
        // Reads NUM_RECORDS straight from the "<section>_BITINFO" section, independently of the
        // model.
        CCtrlCmn().GetIniFileValue(path, section + "_BITINFO", "NUM_RECORDS", records);
        if (records < 0 || records > kMaxRecords || !profile.CheckRecCount(records, name))
            return;
    }
    CBitField model;
    if (!profile.GetBITField(name, model, fields))
        return;
    const std::size_t layouts = model.GetLayoutCount();
    // A special file has one layout per identifier and record, so 3 identifiers and 4 records give
    // 12 layouts; any other file has one layout per identifier.
    if (model.IsSpecialBITFile())
        Check(layouts == model.GetIds().size() * std::size_t(records));
    else
        Check(layouts == model.GetIds().size());
    for (const std::int32_t id : model.GetIds()) {
        // Runs from -1 to one past the last record, or over -1, 0 and 1 for a file that is not
        // special. Records without digits are skipped.
        for (int r = -1; r <= std::max(records, 1); ++r) {
            std::vector<std::int32_t> digits;
            if (!model.GetDigitsArray(id, r, digits))
                continue;
            Check(digits.size() <= std::size_t(kMaxWidth));
            for (const std::int32_t d : digits)
                Check(d == 0 || d == 1);
            CNibAttrib nibble;
            // Each digit must have a nibble attribute, and the index just past the last digit must
            // have none.
            for (std::size_t j = 0; j < digits.size(); ++j)
                Check(model.GetNibAttribute(id, r, int(j), nibble));
            Check(!model.GetNibAttribute(id, r, int(digits.size()), nibble));
            std::string title;
            model.GetStaticTextTitle(id, r, title);
            Check(!title.empty());
        }
    }
}

// Fields written back must read back as they were written.
void CheckWriteBack(const std::string& path, const std::string& name)
{
    CCutilProfile profile(path);
    CFieldList fields;
    profile.GetPGMField2(name, fields);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Alternates editable, clears shown on every third field and gives every field the mask
        // "12", so that the reread can tell each value apart.
        fields[i]->editable = int(i % 2);
        fields[i]->shown = int(i % 3 != 0);
        fields[i]->mask = "12";
    }
    // If the profile refuses the write, nothing is compared.
    if (!profile.SetPGMField2(name, fields))
        return;
    CFieldList again;
    // Rereads into a new list, so the comparison is against what was stored.
    profile.GetPGMField2(name, again);
    Check(again.size() == fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        Check(again[i]->mask == fields[i]->mask);
        Check(again[i]->editable == fields[i]->editable);
        Check(again[i]->shown == fields[i]->shown);
    }
}

void CheckNames(const CCutilProfile& profile, std::string_view bytes)
{
    std::size_t lines = 0;
    // Takes at most 64 lines, each cut to 64 characters. A '\r' before a line feed stays part of
    // the name.
    while (!bytes.empty() && lines++ < 64) {
        // When no line feed is left, npos is cut down to the end of the bytes.
        const std::size_t end = std::min(bytes.find('\n'), bytes.size());
        const std::string_view line = bytes.substr(0, std::min<std::size_t>(end, 64));
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
        CFileInf inf;
        const bool ok = profile.GetFileInf(line, inf);
        // The section must equal GetFileName of the line whether or not the file is known.
        Check(inf.section == CCutilProfile::GetFileName(line));
        if (ok)
            Check(inf.fileNo >= 1 || inf.kind == FILEINF_KIND_PGMTEXT || inf.kind == FILEINF_KIND_PGMDATA);
        else
            Check(inf.fileNo == 0 && inf.kind == FILEINF_KIND_NONE && inf.subNo == 0);
        std::string title;
        // Both readers write the same string, and only the second result is checked.
        profile.GetXZFileTitle(line, title);
        profile.GetPGMFileTitle(line, title);
        Check(title.size() <= 127);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One folder serves every input in the process, and each input overwrites its profile file.
    static Folder folder;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(folder.profile, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }

    CCutilProfile profile(folder.profile);
    // Odd-sized inputs are read with all fields on, even-sized ones with all fields off.
    profile.SetAllFields(size % 2 == 1);
    CWordArray files;
    profile.GetPGMFile(files);
    if (files.size() > kMaxFiles)
        files.resize(kMaxFiles);
    // File 1 is always checked, even when it is also listed.
    files.push_back(1);
    for (const std::uint16_t file : files) {
        char name[32];
        // Names the file by its number modulo 1000, so file 1234 becomes FILE234P.TXT.
        std::snprintf(name, sizeof name, "FILE%03uP.TXT", unsigned(file % 1000));
        CFieldList fields;
        profile.GetPGMField(name, fields);
        profile.GetPGMField2(name, fields);
        CheckFields(fields);
        CheckTaxTable(profile, name);
        int width = -1, height = -1;
        // These results are not checked; the calls only have to return without a memory error.
        profile.GetBmpSize(name, width, height);
        profile.GetScreenType(name);
        profile.GetRateForm(name);
        profile.GetBPSNum(name);
        profile.GetBPSCount(name);
        CheckBits(folder.profile, name);
        if (size > 0 && data[0] == ' ')
            CheckWriteBack(folder.profile, name);
    }
    // All three title lists go into one list, and every entry must be non-null with at most 127
    // characters.
    CTitleList titles;
    profile.GetPGMFileTitles(titles);
    profile.GetPGMIconTitles(titles);
    profile.GetFieldTitle(titles);
    for (const auto& t : titles)
        Check(t && t->text.size() <= 127);
    CheckNames(profile, bytes);
    return 0;
}
