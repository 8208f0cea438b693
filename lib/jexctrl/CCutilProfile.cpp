/*
 * Reads and writes a branch's model profile, an INI file located from the branch list and the
 * screen definition or set directly. It covers the file lists and titles, the name rules that map
 * a programming or report file to its profile section, and each file's field definitions. Reads
 * made through ReadKey or Image use the CIniFileImage installed by a live CReadOnce, so many reads
 * share one load; without one they read the file each time. Writes go straight to the file, and
 * each list of titles or fields goes in one WriteEdits call.
 */
#include "CCutilProfile.h"

#include "CCtrlCmn.h"
#include "CDefBaseInfo.h"
#include "CDefBrnInfo.h"
#include "CDefScrInfo.h"
#include "CIniFileImage.h"
#include "DefInfoText_p.h"
#include "JexFunc.h"
#include "JexPath.h"
#include "detail/CutilProfileText.h"

#include <sys/stat.h>

using namespace cutil;

namespace {

constexpr std::string_view kSctSystem = "SYSTEM";
constexpr std::string_view kKeyLog = "LOG";
constexpr std::string_view kSctFileInf = "FILE_INF";
constexpr std::string_view kSctPgmFiles = "PGMFILES";
constexpr std::string_view kSctIconTitle = "PGMICONTITLE";
constexpr std::string_view kSctXzFiles = "XZFILES";
constexpr std::string_view kSctFieldInf = "FIELD_INF";
constexpr std::string_view kSctFieldTitles = "FIELD_TITLES";
constexpr std::string_view kIniExt = ".ini";

// The name of a path after its last separator.
std::string_view BaseName(std::string_view path)
{
    // Both separators count: "dir\FILE001P.TXT" gives "FILE001P.TXT".
    const std::size_t sep = path.find_last_of("/\\");
    return sep == std::string_view::npos ? path : path.substr(sep + 1);
}

std::string_view SubStr(std::string_view text, std::size_t pos, std::size_t count = std::string_view::npos)
{
    // Returns empty where std::string_view::substr would throw for a position past the end.
    return pos >= text.size() ? std::string_view() : text.substr(pos, count);
}

bool DigitsOrMark(std::string_view part)
{
    // Non-empty, and only digits or '?'.
    if (part.empty())
        return false;
    for (char c : part)
        if (!IsDigit(c) && c != '?')
            return false;
    return true;
}

bool AllDigits(std::string_view part)
{
    if (part.empty())
        return false;
    for (char c : part)
        if (!IsDigit(c))
            return false;
    return true;
}

std::string PgmTextName(int fileNo)
{
    // 7 gives "FILE007P.TXT".
    return Num("FILE%03dP.TXT", fileNo);
}

// A programming file number names a file only from 0 to 999: "FILE%03dP.TXT" of a larger one
// would point at the section of another file.
bool ValidFileNo(int fileNo) { return fileNo >= 0 && fileNo <= 999; }

void AppendWords(std::string_view text, CWordArray& out)
{
    // Empty text is skipped because DivCSVWord would still add one entry for it. Values are
    // appended, not replacing what out holds.
    if (text.empty())
        return;
    CWordArray values;
    CCtrlCmn().DivCSVWord(text, values);
    out.insert(out.end(), values.begin(), values.end());
}

// The mask of a field: its largest value as exactly `length` characters, missing places on the
// left filled with F.
std::string FitMask(std::string_view mask, std::int32_t length)
{
    // A negative length counts as 0. A longer mask keeps its first characters ("12345" to 3 gives
    // "123"); a shorter one is padded on the left ("12" to 4 gives "FF12").
    const std::size_t len = std::size_t(length < 0 ? 0 : length);
    if (mask.size() >= len)
        return std::string(mask.substr(0, len));
    return std::string(len - mask.size(), 'F') + std::string(mask);
}

void ReadTitles(const CIniFileImage& image, std::string_view section, CTitleList& titles)
{
    CStringList keys;
    // Each key is a title number as text ("005" gives 5), and its text is read with at most
    // kTitleLimit characters. Titles are appended to the list.
    image.GetIniFileKeyList(section, keys);
    for (const std::string& key : keys)
        titles.push_back(std::make_unique<CTitle>(std::int16_t(JexAtoi(key)),
                                                  Read(image, section, key, kTitleLimit)));
}

// A refused title (one that would not read back as written, or longer than the readers take)
// leaves the file as it was.
bool WriteTitles(const std::string& path, std::string_view section, const char* keyFormat,
                 const CTitleList& titles)
{
    std::vector<IniEdit> edits;
    for (const auto& title : titles) {
        // A null entry is refused too. Since nothing is written before the loop ends, any refusal
        // leaves the file untouched.
        if (!title || title->text.size() > kTitleLimit)
            return false;
        // The key is the number in keyFormat: 5 with "%03d" gives "005".
        edits.push_back({std::string(section), Num(keyFormat, title->number), title->text});
    }
    return WriteEdits(path, edits);
}

struct FieldClasses {
    CWordArray qty, chars, price, plu, bits;

    // Each list is read from FIELD_INF with kListLimit; a missing key leaves that list empty.
    explicit FieldClasses(const CIniFileImage& image)
    {
        AppendWords(Read(image, kSctFieldInf, "QTYFIELDS", kListLimit), qty);
        AppendWords(Read(image, kSctFieldInf, "CHARFIELDS", kListLimit), chars);
        AppendWords(Read(image, kSctFieldInf, "PRICEFIELDS", kListLimit), price);
        AppendWords(Read(image, kSctFieldInf, "PLUCODEFIELDS", kListLimit), plu);
        AppendWords(Read(image, kSctFieldInf, "BITFIELDS", kListLimit), bits);
    }
    // An identifier in several lists takes the first class of this order.
    std::int32_t ClassOf(int id) const
    {
        const CCtrlCmn cmn;
        // Cut to 16 bits to compare with the word lists.
        const auto word = std::uint16_t(id);
        if (cmn.ChechValInArray(bits, word))
            return FIELD_CLASS_BIT;
        if (cmn.ChechValInArray(plu, word))
            return FIELD_CLASS_PLUCODE;
        if (cmn.ChechValInArray(price, word))
            return FIELD_CLASS_PRICE;
        if (cmn.ChechValInArray(chars, word))
            return FIELD_CLASS_CHAR;
        if (cmn.ChechValInArray(qty, word))
            return FIELD_CLASS_QTY;
        // An identifier in none of the lists is numeric.
        return FIELD_CLASS_NUMERIC;
    }
};

enum class FieldView { Shown, All };

// Reads the program-view fields of one file section. With FieldView::Shown hidden fields are
// left out (unless allFields) and bit-field identifiers are collected into bitIds.
void ReadFields(const CIniFileImage& image, const std::string& section, FieldView view, bool allFields,
                CFieldList& fields, std::vector<std::int32_t>* bitIds)
{
    // The class lists are read once per call, not once per field.
    const FieldClasses classes(image);
    const CCtrlCmn cmn;
    CStringList items;
    // Field numbers run from 1 and stop at the first empty or missing F..N key, so a gap ends the
    // list: F01N and F03N without F02N give only field 1.
    for (int n = 1;; ++n) {
        const std::string id = Read(image, section, Num("F%02dN", n), kFieldLimit);
        if (id.empty())
            break;
        cmn.DivCSVString(id, items);
        bool program = false;
        // The F..N value is the identifier followed by flags. The field belongs to the program
        // view only if some later item starts with 'P'.
        for (std::size_t i = 1; i < items.size() && !program; ++i)
            program = !items[i].empty() && items[i][0] == 'P';
        if (!program)
            continue;
        // A field is hidden when its F..D value is off.
        const bool hidden = IsOff(Read(image, section, Num("F%02dD", n), kShowLimit));
        if (view == FieldView::Shown && hidden && !allFields)
            continue;

        const int idNo = JexAtoi(items[0]);
        const std::int32_t fieldClass = classes.ClassOf(idNo);
        if (bitIds && fieldClass == FIELD_CLASS_BIT)
            bitIds->push_back(idNo);
        std::string title = Read(image, kSctFieldTitles, items[0], kTitleLimit);
        long long length = JexAtoi(Read(image, section, Num("F%02dL", n), kFieldLimit));
        // Every class but character has its length doubled before FieldLength, so a stored 4
        // becomes 8.
        if (fieldClass != FIELD_CLASS_CHAR)
            length *= 2;
        const std::int32_t width = FieldLength(length);
        const bool readOnly = IsOff(Read(image, section, Num("F%02dE", n)));
        std::int32_t editable = readOnly ? 0 : 1;
        std::int32_t shown = 1;
        // In the shown view with allFields, hidden fields are kept and every field is editable. In
        // the all view, shown follows F..D and editable still follows F..E.
        if (view == FieldView::Shown && allFields)
            editable = 1;
        if (view == FieldView::All)
            shown = hidden ? 0 : 1;
        // The whole largest value is looked at: cut to 127 characters first, the value of a wider
        // field would come back with its end lost and F in its place.
        std::string mask = FitMask(Read(image, section, Num("F%02dM", n)), width);
        fields.push_back(std::make_unique<CField>(n, idNo, width, fieldClass, std::move(title), shown,
                                                  editable, std::move(mask), 0));
    }
}

} // namespace

// ---- construction and location ----------------------------------------------------------------

CCutilProfile::CCutilProfile()
{
    // The current branch's profile. If it cannot be located, MakeECRInfoPath leaves the path
    // empty.
    MakeECRInfoPath({}, m_profilePath);
}

CCutilProfile::CCutilProfile(std::string profilePath) : m_profilePath(JexNativePath(profilePath)) {}

CCutilProfile::~CCutilProfile() = default;

// Keeps the image held before, loads a fresh one and installs it; the destructor puts the previous
// one back, so nested CReadOnce objects unwind in order. The change goes through a const profile,
// so m_held is mutable.
CCutilProfile::CReadOnce::CReadOnce(const CCutilProfile& profile)
    : m_profile(profile), m_previous(profile.m_held.image), m_image(std::make_unique<CIniFileImage>())
{
    m_image->Load(profile.m_profilePath);
    profile.m_held.image = m_image.get();
}

CCutilProfile::CReadOnce::~CReadOnce() { m_profile.m_held.image = m_previous; }

std::string CCutilProfile::ReadKey(std::string_view section, std::string_view key, std::size_t limit) const
{
    // With a held image the value comes from memory; otherwise the file is read on each call.
    return m_held.image ? Read(*m_held.image, section, key, limit) : Read(m_profilePath, section, key, limit);
}

// local is loaded only when no image is held, so the caller must keep it alive as long as it uses
// the result.
const CIniFileImage& CCutilProfile::Image(CIniFileImage& local) const
{
    if (m_held.image)
        return *m_held.image;
    local.Load(m_profilePath);
    return local;
}

bool CCutilProfile::MakeBrnFolPath(std::string_view branch, std::string& folder) const
{
    folder.clear();
    std::string name(branch);
    if (name.empty()) {
        std::string model;
        // An empty branch name means the current branch; the model it also yields is not used
        // here.
        CDefScrInfo().GetCurrBrnAndECR({}, name, model);
    }
    // The name becomes a folder name: one that could lead out of the branch root is refused.
    if (!CDefBrnInfo::IsListedBrnName(name))
        return false;
    std::string root;
    if (CDefBrnInfo().MakeBrnRootPath({}, root) != JEXCTRL_OK || root.empty())
        return false;
    // The branch folder is the branch root joined with the name.
    folder = JexJoinPath(root, name);
    return true;
}

bool CCutilProfile::MakeECRInfoPath(std::string_view branch, std::string& path) const
{
    path.clear();
    std::string name(branch);
    std::string model;
    const bool current = name.empty();
    // The current branch: the screen definition names both the branch and its model.
    if (current)
        CDefScrInfo().GetCurrBrnAndECR({}, name, model);
    // Either way the branch must be in the branch list: a current branch deleted since has no
    // profile to give.
    CDefBrnInfo brn;
    std::string listPath;
    if (brn.MakeBrnInfoFullPath({}, listPath) != JEXCTRL_OK)
        return false;
    _BranchDefinition_ManagementInformation info;
    const JEXCTRL_ERRNO code = brn.GetOneBrnInfo(listPath, name, info);
    // A branch whose stored update time is damaged still exists, and so does its profile.
    if (code != JEXCTRL_OK && code != JEXCTRL_ERR_DATETIME)
        return false;
    // For a named branch the model comes from its branch-list entry. For the current branch the
    // screen definition's model is kept, though the branch must still be listed.
    if (!current)
        model = info.ecrModel;
    // The model becomes the file name, so it is checked like the branch name.
    if (!CDefBrnInfo::IsValidEcrName(model))
        return false;
    std::string folder;
    if (!MakeBrnFolPath(name, folder))
        return false;
    // The profile is the model name plus ".ini" inside the branch folder.
    path = JexJoinPath(folder, model + std::string(kIniExt));
    return true;
}

void CCutilProfile::ChangeECRInfoPath(std::string_view path)
{
    // The path is not checked here; ProfileExist tells whether it names a file.
    m_profilePath = JexNativePath(path);
}

void CCutilProfile::GetOrgPath(std::string& folder) const
{
    CCtrlCmn().GetFolderFromFullPath(m_profilePath, folder);
}

bool CCutilProfile::ProfileExist() const
{
    struct stat st {};
    return !m_profilePath.empty() && ::stat(m_profilePath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool CCutilProfile::CheckCutilFileSize() const
{
    // A size that cannot be had is not vouched for.
    struct stat st {};
    if (m_profilePath.empty() || ::stat(m_profilePath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // A size exactly at kMaxProfileSize passes.
    return std::uintmax_t(st.st_size) <= kMaxProfileSize;
}

// The environment folder is the FOLDER_ENV name beside the program folder
// (program folder/../Env, not normalised). An absolute FOLDER_ENV value is used as it stands,
// so that an installation (or a test) can keep its base profiles anywhere.
bool CCutilProfile::MakeInstEnvFol(std::string& folder) const
{
    folder.clear();
    std::string name;
    CDefBaseInfo().GetOneBsEnvFromType({}, DEFBS_ENV_FOLDER_ENV, name);
    name = JexNativePath(name);
    // An empty FOLDER_ENV setting falls back to the built-in default.
    if (name.empty())
        name = CDefBaseInfo::GetEnvDefault(DEFBS_ENV_FOLDER_ENV);
    if (!name.empty() && name.front() == '/') {
        folder = name;
        return true;
    }
    const std::string program = JexProgramFolder();
    if (program.empty())
        return false;
    folder = JexJoinPath(JexJoinPath(program, ".."), name);
    return true;
}

bool CCutilProfile::CreateFromBaseInfo(std::string_view branch, std::string_view model)
{
    // Both names become file system names below the data folder.
    if (!CDefBrnInfo::IsValidBrnName(branch) || !CDefBrnInfo::IsValidEcrName(model))
        return false;
    const std::string profileName = std::string(model) + std::string(kIniExt);
    std::string envFolder;
    if (!MakeInstEnvFol(envFolder))
        return false;
    const std::string source = JexJoinPath(envFolder, profileName);

    CDefBaseInfo base;
    std::string root;
    std::string branchRoot;
    base.GetEnvStrInfo(nullptr, DEFBS_ENV_ROOT_PATH, root);
    base.GetOneBsEnvFromType({}, DEFBS_ENV_FOLDER_BRANCHROOT, branchRoot);
    if (root.empty() || branchRoot.empty())
        return false;
    // The target folder is root, then the branch-root setting, then the branch name; CreateOneDir
    // makes every missing level.
    const std::string folder = JexJoinPath(JexJoinPath(root, JexNativePath(branchRoot)), branch);
    const CCtrlCmn cmn;
    if (!cmn.CreateOneDir(folder))
        return false;
    const std::string target = JexJoinPath(folder, profileName);
    if (!jexw_CopyFile(nullptr, source, target, 0))
        return false;

    std::string logName;
    base.GetOneBsEnvFromType({}, DEFBS_ENV_FILE_LOG, logName);
    if (logName.empty())
        return false;
    // The copy's SYSTEM LOG key is set to the log name inside the new branch folder. An empty log
    // name fails after the copy has been made.
    return cmn.SetIniFileString(target, kSctSystem, kKeyLog, JexJoinPath(folder, JexNativePath(logName)));
}

// ---- files and titles -------------------------------------------------------------------------

void CCutilProfile::GetPGMFile(CWordArray& files) const
{
    CStringList keys;
    // Reads the key list from the file directly, even while a CReadOnce is alive, and appends the
    // numbers without clearing files.
    CCtrlCmn().GetIniFileKeyList(m_profilePath, kSctPgmFiles, keys);
    for (const std::string& key : keys)
        files.push_back(std::uint16_t(JexAtoi(key)));
}

void CCutilProfile::GetDataFiles(CWordArray& files) const
{
    AppendWords(ReadKey(kSctFileInf, "DATAFILES", kListLimit), files);
}

void CCutilProfile::GetMemoryFile(CWordArray& files) const
{
    AppendWords(ReadKey(kSctFileInf, "MEMORY", kListLimit), files);
}

void CCutilProfile::GetPGMIcon(CWordArray& icons) const
{
    AppendWords(ReadKey(kSctFileInf, "PGMICONS", kListLimit), icons);
}

bool CCutilProfile::SetPGMIcon(const CWordArray& icons) const
{
    const CCtrlCmn cmn;
    std::string text;
    cmn.CmbCSVWord(icons, text);
    // The readers take 1023 characters of the list: a longer one would come back with its last
    // number cut into another.
    if (text.size() > kListLimit)
        return false;
    return cmn.SetIniFileString(m_profilePath, kSctFileInf, "PGMICONS", text);
}

void CCutilProfile::GetPGMFileTitles(CTitleList& titles) const
{
    CIniFileImage local;
    ReadTitles(Image(local), kSctPgmFiles, titles);
}

bool CCutilProfile::SetPGMFileTitles(const CTitleList& titles) const
{
    return WriteTitles(m_profilePath, kSctPgmFiles, "%03d", titles);
}

void CCutilProfile::GetPGMIconTitles(CTitleList& titles) const
{
    CIniFileImage local;
    ReadTitles(Image(local), kSctIconTitle, titles);
}

bool CCutilProfile::SetPGMIconTitles(const CTitleList& titles) const
{
    return WriteTitles(m_profilePath, kSctIconTitle, "%03d", titles);
}

void CCutilProfile::GetFieldTitle(CTitleList& titles) const
{
    CIniFileImage local;
    ReadTitles(Image(local), kSctFieldTitles, titles);
}

bool CCutilProfile::SetFieldTitle(const CTitleList& titles) const
{
    return WriteTitles(m_profilePath, kSctFieldTitles, "%02d", titles);
}

bool CCutilProfile::GetPGMFileTitle(std::string_view file, std::string& title) const
{
    std::string number;
    GetFileNum(GetFileName(file), number);
    // "FILE012P.TXT" gives section "FILE0012" and number "012", looked up in PGMFILES. A name too
    // short for a number gives an empty title and false.
    title = number.empty() ? std::string() : ReadKey(kSctPgmFiles, number, kTitleLimit);
    return !title.empty();
}

bool CCutilProfile::GetPGMIconTitle(std::string_view file, std::string& title) const
{
    std::string number;
    GetFileNum(GetFileName(file), number);
    title = number.empty() ? std::string() : ReadKey(kSctIconTitle, number, kTitleLimit);
    return !title.empty();
}

bool CCutilProfile::GetXZFileTitle(std::string_view file, std::string& title) const
{
    title.clear();
    CFileInf inf;
    if (!GetFileInf(file, inf) || (inf.kind != FILEINF_KIND_XZTEXT && inf.kind != FILEINF_KIND_XZTITLE))
        return false;
    // The key is fileNo + 10 in three digits: fileNo 2 reads key "012".
    title = ReadKey(kSctXzFiles, Num("%03d", inf.fileNo + 10), kTitleLimit);
    return !title.empty();
}

std::string CCutilProfile::GetFileName(std::string_view file)
{
    const std::string_view name = BaseName(file);
    // The fourth place is padded with '0': "FILE012P.TXT" gives "FILE0012". A short name gives a
    // short result; "FL" gives "FL0".
    return std::string(name.substr(0, 4)) + "0" + std::string(SubStr(name, 4, 3));
}

void CCutilProfile::GetFileNum(std::string_view section, std::string& number)
{
    number = std::string(SubStr(section, 5, 3));
}

bool CCutilProfile::GetFileInf(std::string_view file, CFileInf& inf) const
{
    inf = CFileInf{};
    inf.section = GetFileName(file);
    const std::string_view name = BaseName(file);
    const std::size_t dot = name.rfind('.');
    const std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    const bool filePrefix = EqualNoCase(name.substr(0, 4), "FILE");

    // FILEnnnP.TXT and FILEnnnP.DAT: which of the two a number may have is DATAFILES' choice.
    if (filePrefix && name.size() == 12 && AllDigits(name.substr(4, 3)) && Upper(name[7]) == 'P' &&
        name[8] == '.' && (EqualNoCase(ext, "TXT") || EqualNoCase(ext, "DAT"))) {
        const int number = JexAtoi(name.substr(4, 3));
        CWordArray dataFiles;
        GetDataFiles(dataFiles);
        const bool isData = CCtrlCmn().ChechValInArray(dataFiles, std::uint16_t(number));
        if (isData != EqualNoCase(ext, "DAT"))
            return false;
        inf.fileNo = number;
        inf.kind = isData ? FILEINF_KIND_PGMDATA : FILEINF_KIND_PGMTEXT;
        return true;
    }

    // Report files: FILE + four digits or '?' + one of the report extensions.
    if (filePrefix && name.size() == 12 && dot == 8 && DigitsOrMark(name.substr(4, 4))) {
        std::int32_t kind = FILEINF_KIND_NONE;
        if (EqualNoCase(ext, "TXT"))
            kind = FILEINF_KIND_XZTEXT;
        else if (EqualNoCase(ext, "TTL") || ext == "???")
            kind = FILEINF_KIND_XZTITLE;
        // The number is the last two places minus 10: "FILE0012.TXT" gives 2, while "FILE0010.TXT"
        // gives 0 and is refused.
        const int number = JexAtoi(name.substr(6, 2)) - 10;
        if (kind == FILEINF_KIND_NONE || number < 1)
            return false;
        inf.fileNo = number;
        inf.kind = kind;
        return true;
    }

    // Files of the FL family: FLss..nn.nnn, sub number ss.
    if (EqualNoCase(name.substr(0, 2), "FL") && name.size() >= 8 && DigitsOrMark(name.substr(2, 2)) &&
        DigitsOrMark(name.substr(6, 2)) && dot != std::string_view::npos && dot >= 8 && ext.size() == 3 &&
        DigitsOrMark(ext)) {
        const int number = JexAtoi(name.substr(6, 2)) - 10;
        if (number < 1)
            return false;
        inf.fileNo = number;
        inf.kind = FILEINF_KIND_FL;
        inf.subNo = JexAtoi(name.substr(2, 2));
        return true;
    }
    return false;
}

void CCutilProfile::GetFieldInf(std::string_view key, CWordArray& ids) const
{
    AppendWords(ReadKey(kSctFieldInf, key, kListLimit), ids);
}

// ---- fields -----------------------------------------------------------------------------------

void CCutilProfile::GetPGMField(std::string_view file, CFieldList& fields)
{
    CIniFileImage local;
    // Bit-field identifiers are appended to m_bitFieldIds, which this call does not clear, and the
    // same goes for fields.
    ReadFields(Image(local), GetFileName(file), FieldView::Shown, m_allFields != 0, fields, &m_bitFieldIds);
}

void CCutilProfile::GetPGMField(int fileNo, CFieldList& fields)
{
    // An out-of-range number leaves fields as they were.
    if (ValidFileNo(fileNo))
        GetPGMField(PgmTextName(fileNo), fields);
}

void CCutilProfile::GetPGMField2(std::string_view file, CFieldList& fields) const
{
    CIniFileImage local;
    ReadFields(Image(local), GetFileName(file), FieldView::All, false, fields, nullptr);
}

void CCutilProfile::GetPGMField2(int fileNo, CFieldList& fields) const
{
    if (ValidFileNo(fileNo))
        GetPGMField2(PgmTextName(fileNo), fields);
}

// The whole list is written in one replacement of the file: a refused field (or a failed
// write) leaves the file and the fields' masks as they were.
bool CCutilProfile::WriteFields(std::string_view file, CFieldList& fields, bool withShown) const
{
    CFileInf inf;
    // Only a name GetFileInf recognises is written, and its section is used for every key.
    if (!GetFileInf(file, inf))
        return false;
    std::vector<IniEdit> edits;
    std::vector<std::string> masks;
    for (const auto& field : fields) {
        // A null field or a field number below 1 refuses the whole list before anything is
        // written.
        if (!field || field->fieldNo < 1)
            return false;
        masks.push_back(FitMask(field->mask, FieldLength(field->length)));
        // Only an editable value of exactly 1 is stored as ON.
        edits.push_back({inf.section, Num("F%02dE", field->fieldNo), field->editable == 1 ? "ON" : "OFF"});
        edits.push_back({inf.section, Num("F%02dM", field->fieldNo), masks.back()});
        if (withShown)
            edits.push_back({inf.section, Num("F%02dD", field->fieldNo), field->shown != 0 ? "ON" : "OFF"});
    }
    if (!WriteEdits(m_profilePath, edits))
        return false;
    // The fitted masks are handed back only after the write succeeds, so a failure leaves the
    // fields' masks unchanged.
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i]->mask = std::move(masks[i]);
    return true;
}

bool CCutilProfile::SetPGMField(std::string_view file, CFieldList& fields) const
{
    return WriteFields(file, fields, false);
}

bool CCutilProfile::SetPGMField(int fileNo, CFieldList& fields) const
{
    // An invalid number fails without building a name.
    return ValidFileNo(fileNo) && SetPGMField(PgmTextName(fileNo), fields);
}

bool CCutilProfile::SetPGMField2(std::string_view file, CFieldList& fields) const
{
    return WriteFields(file, fields, true);
}

bool CCutilProfile::SetPGMField2(int fileNo, CFieldList& fields) const
{
    return ValidFileNo(fileNo) && SetPGMField2(PgmTextName(fileNo), fields);
}
