/*
 * The graphic logo screen built on the bitmap conversion frame. Start-up reads the branch's logo
 * kinds into m_kinds, fills the FILE combo from them, loads the conversion library and fixed
 * settings, then takes width, height and record size from the first kind. ChangeFile copies the
 * chosen kind's size into the rules; Convert hands the bitmap in slot 0 and the kind's definition
 * file to m_library, which writes the kind's logo file; Reverse unpacks file 47 with a geometry
 * built from the settings. m_largestHeight, taken over all kinds, feeds both the type 1 record
 * count and Reverse's double-height test.
 */
#include "CJexGrmnl.h"

#include "CCtrlCmn.h"
#include "CCutilProfile.h"
#include "CDefBaseInfo.h"
#include "CField.h"
#include "CJexCtrlApi.h"
#include "ConvFileIo.h"
#include "JexDisplayText.h"
#include "JexPath.h"
#include "JexReplaceFile.h"

#include <cerrno>
#include <QComboBox>
#include <QFile>
#include <QPushButton>

#include <algorithm>

namespace {

// The logo file that Reverse reads; it is stored as BUTTON_FILENO and ChangeFile never changes it.
constexpr int kReverseFileNo = 47;

} // namespace

CJexGrmnl::CJexGrmnl(int mode, QWidget* parent)
    : CJexGrmn(mode, parent)
{
    setWindowTitle("Graphic LOGO");
}

CJexGrmnl::~CJexGrmnl() = default;

std::int32_t CJexGrmnl::RecordsOfKind(const _ECRPrintLogo_Information& kind, std::uint32_t largestHeight)
{
    // Guards the division below when there are no kinds or every height is zero.
    if (largestHeight == 0)
        return 0;
    // The integer division comes first: height 864, largest 432, width 104 gives 2 × 104 = 208;
    // height 300 with largest 432 gives 0.
    return static_cast<std::int32_t>(kind.height / largestHeight * kind.width);
}

void CJexGrmnl::LoadSettings()
{
    CGrmnRules& rules = Rules();
    // One slot of 104 × 432 at 1 bit; width, height and record size are replaced in OnInitDialog
    // from the first kind and its field.
    rules.SetSetting(BUTTON_LIST_MAX, 1);
    rules.SetSetting(BUTTON_BMP_WIDTH, 104);
    rules.SetSetting(BUTTON_BMP_HEIGHT, 432);
    rules.SetSetting(BUTTON_BMP_BIT, 1);
    rules.SetSetting(BUTTON_RECORD_SIZE, 13);
    rules.SetSetting(BUTTON_FIELD_ID, 30);
    rules.SetSetting(BUTTON_FILE_1REC, 432);
    rules.SetSetting(BUTTON_FILENO, kReverseFileNo);
}

bool CJexGrmnl::OnInitDialog()
{
    // With a single slot there is nothing to reorder, so Up and Down stay off.
    ButtonUp()->setEnabled(false);
    ButtonDown()->setEnabled(false);
    if (!CJexGrmn::OnInitDialog())
        return false;
    ConvFolders& folders = Rules().Folders();
    CJexCtrlApi().GetBrnPLList(folders.branch, m_kinds);
    std::uint32_t functions = 0;
    CDefBaseInfo().GetECROrlakFunc(folders.model, functions);
    // Reverse is offered only when the model's function flags have the kRvsPrtLogo bit set.
    ButtonReverse()->setEnabled((functions & kFuncRvsPrtLogo) != 0);
    setWindowTitle(JexToDisplay("Graphic LOGO - " + folders.branch + " (" + folders.model + ") "));
    if (!m_library.Load())
        return false;
    CCutilProfile profile;
    // From here on every early return releases the loaded library first.
    if (!profile.MakeInstEnvFol(m_envFolder) || !CCtrlCmn().CreateOneDir(folders.kindDir)) {
        m_library.Release();
        return false;
    }
    LoadSettings();
    ComboFile()->clear();
    m_largestHeight = 0;
    // Every kind counts toward the largest height, not only the chosen one.
    for (const _ECRPrintLogo_Information& kind : m_kinds) {
        m_largestHeight = std::max(m_largestHeight, kind.height);
        ComboFile()->addItem(JexToDisplay(kind.kindName));
    }
    // No kinds for the branch ends start-up as failed, with the combo left empty.
    if (m_kinds.empty()) {
        m_library.Release();
        return false;
    }
    ComboFile()->setCurrentIndex(0);
    const _ECRPrintLogo_Information& first = m_kinds.front();
    CFieldList fields;
    profile.GetPGMField(first.logoNo, fields);
    if (!fields.empty())
        Rules().SetSetting(BUTTON_RECORD_SIZE, fields.front()->length / 2);
    Rules().SetSetting(BUTTON_BMP_WIDTH, static_cast<std::int32_t>(first.width));
    Rules().SetSetting(BUTTON_BMP_HEIGHT, static_cast<std::int32_t>(first.height));
    // The combo is enabled only when there is a choice to make.
    ComboFile()->setEnabled(m_kinds.size() >= 2);
    InitSlotList();
    ShowGuide();
    return true;
}

const _ECRPrintLogo_Information* CJexGrmnl::ChosenKind() const
{
    const int index = ComboFile()->currentIndex();
    // currentIndex is -1 when the combo is empty, and that gives null.
    if (index < 0 || static_cast<std::size_t>(index) >= m_kinds.size())
        return nullptr;
    return &m_kinds[static_cast<std::size_t>(index)];
}

void CJexGrmnl::ShowGuide()
{
    SetMessage("Drag & Drop for logo BMP.\r\n");
}

void CJexGrmnl::ChangeFile()
{
    CJexGrmn::ChangeFile();
    Rules().EmptySlots();
    if (const _ECRPrintLogo_Information* kind = ChosenKind()) {
        // Only type 1 kinds reset the record count; for other types the earlier value (432 or the
        // last type 1 value) remains.
        if (kind->type == 1)
            Rules().SetSetting(BUTTON_FILE_1REC, RecordsOfKind(*kind, m_largestHeight));
        Rules().SetSetting(BUTTON_BMP_WIDTH, static_cast<std::int32_t>(kind->width));
        Rules().SetSetting(BUTTON_BMP_HEIGHT, static_cast<std::int32_t>(kind->height));
    }
    InitSlotList();
    ShowGuide();
}

void CJexGrmnl::Convert()
{
    CJexGrmn::Convert();
    // Only slot 0 is converted; when it is empty, Convert writes nothing.
    if (!Rules().Used(0))
        return;
    const _ECRPrintLogo_Information* kind = ChosenKind();
    if (kind == nullptr)
        return;
    const ConvFolders& folders = Rules().Folders();
    const std::string source = folders.WorkFile(Rules().Name(0));
    const std::string definition = JexJoinPath(m_envFolder, kind->name);
    const std::string output = folders.ProgramFile(kind->logoNo);
    const int result = m_library.Convert(source, output, definition, Rules().Setting(BUTTON_BMP_WIDTH),
                                         Rules().Setting(BUTTON_BMP_HEIGHT), kind->type == 1 ? 1 : 0);
    // A negative result is a failure that ResultText explains; the screen stays open.
    if (result < 0) {
        SetMessage(std::string(kMsgConvertFailed) + "\n" + m_library.ResultText(result));
        ReleasePreview();
        return;
    }
    EndNormally(tr("%1 written.").arg(JexToDisplay(output)));
}

void CJexGrmnl::Reverse()
{
    const ConvFolders& folders = Rules().Folders();
    if (folders.programDir.empty())
        return;
    LogoGeometry geometry;
    // Double height when the height setting is exactly twice the largest, e.g. largest 432 and
    // setting 864; the check on m_largestHeight keeps 0 == 2 × 0 from counting.
    geometry.doubleHeight = m_largestHeight > 0 &&
                            static_cast<std::uint32_t>(Rules().Setting(BUTTON_BMP_HEIGHT)) == 2 * m_largestHeight;
    geometry.recordSize = Rules().Setting(BUTTON_RECORD_SIZE);
    geometry.records = Rules().Setting(BUTTON_FILE_1REC);
    // BUTTON_FILENO is the kReverseFileNo value set in LoadSettings.
    const std::string file = folders.ProgramFile(Rules().Setting(BUTTON_FILENO));
    if (!ConvFileExists(file))
        return;
    std::vector<std::string> paths;
    if (!UTBmjex::LogoDatToBmp(paths, file, folders.kindDir, geometry, folders.layout))
        return;
    Rules().EmptySlots();
    Rules().SetHoldsFiles(false);
    // The cursor goes to slot 0 so the unpacked bitmap is listed from the first slot.
    Rules().SetCursor(0);
    QStringList list;
    for (const std::string& path : paths)
        list << QFile::decodeName(QByteArray::fromStdString(path));
    AddFiles(list);
}
