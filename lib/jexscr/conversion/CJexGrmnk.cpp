/*
 * The touch key screen built on the bitmap conversion frame. The FILE choice picks one of two key
 * file tables; LoadTable copies that table into the shared rules, and Convert packs the listed
 * button bitmaps into the table's program file, while Reverse unpacks that file back into bitmaps
 * and lists them again. m_table is the state they share: OnInitDialog and ChangeFile set it,
 * Convert and Reverse read it, and every change is followed by LoadTable so the rules always match
 * it.
 */
#include "CJexGrmnk.h"

#include "CCtrlCmn.h"
#include "ConvFileIo.h"
#include "JexDisplayText.h"
#include "JexReplaceFile.h"

#include <cerrno>
#include <QComboBox>
#include <QFile>

CJexGrmnk::CJexGrmnk(int mode, QWidget* parent)
    : CJexGrmn(mode, parent)
{
    // A bare title until OnInitDialog replaces it with one that names the branch and model.
    setWindowTitle("Touch Key");
}

void CJexGrmnk::LoadTable(CGrmnRules& rules, const KeyFileTable& table)
{
    // Every setting is overwritten, so switching from 910 to 909 leaves no value from the previous
    // table in the rules.
    rules.SetSetting(BUTTON_LIST_MAX, table.listMax);
    rules.SetSetting(BUTTON_BMP_WIDTH, table.width);
    rules.SetSetting(BUTTON_BMP_HEIGHT, table.height);
    rules.SetSetting(BUTTON_BMP_BIT, table.bits);
    rules.SetSetting(BUTTON_RECORD_SIZE, table.recordSize);
    rules.SetSetting(BUTTON_FIELD_ID, table.fieldId);
    rules.SetSetting(BUTTON_FILE_1REC, table.recordsPerKey);
    rules.SetSetting(BUTTON_FILENO, table.fileNo);
    // A bitmap that would not fit its key image block is refused when it is listed.
    rules.Checker().SetKeyTable(&table);
}

bool CJexGrmnk::OnInitDialog()
{
    // When the frame's start-up ends early, the rest, which reads the folders, is skipped.
    if (!CJexGrmn::OnInitDialog())
        return false;
    const ConvFolders& folders = Rules().Folders();
    setWindowTitle(JexToDisplay("Touch Key - " + folders.branch + " (" + folders.model + ") "));
    if (!CCtrlCmn().CreateOneDir(folders.kindDir))
        return false;
    Rules().SetLoose(true);
    // Combo index 0 is FILE910, so the table and the combo start out matched.
    m_table = &kKeyFile910;
    LoadTable(Rules(), *m_table);
    ComboFile()->clear();
    ComboFile()->addItems({"FILE910", "FILE909"});
    ComboFile()->setCurrentIndex(0);
    InitSlotList();
    ShowGuide();
    return true;
}

void CJexGrmnk::ShowGuide()
{
    SetMessage("Drag & Drop for button BMP.\r\n"
               "Possible to Drag & Drop for multiple files.\r\n"
               "Button BMP is inserted in front of the cursor.\r\n");
}

void CJexGrmnk::ChangeFile()
{
    CJexGrmn::ChangeFile();
    // The listed bitmaps are dropped before the new table is loaded; InitSlotList then rebuilds
    // the list with the new table's line count.
    Rules().EmptySlots();
    // Index 1 is FILE909; any other index, including -1 from an empty combo, falls back to 910.
    m_table = ComboFile()->currentIndex() == 1 ? &kKeyFile909 : &kKeyFile910;
    LoadTable(Rules(), *m_table);
    InitSlotList();
    ShowGuide();
}

void CJexGrmnk::Convert()
{
    CJexGrmn::Convert();
    const ConvFolders& folders = Rules().Folders();
    // An empty program folder means start-up did not finish, so nothing is written.
    if (folders.programDir.empty())
        return;
    const std::vector<std::string> names = Rules().UsedNames();
    // An empty name list still writes the file; the report then says that no buttons were written.
    if (!UTBmjex::MakeKeyDat(folders.programDir, folders.workDir, names, *m_table, folders.layout)) {
        // errno is read straight after the failed write; the screen stays open with the report
        // instead of ending.
        SetMessage(std::string(kMsgConvertFailed) + "\n" + JexWriteErrorText(errno));
        ReleasePreview();
        return;
    }
    const QString file = JexToDisplay(folders.ProgramFile(m_table->fileNo));
    // %n picks the plural form from the count, e.g. 3 names gives "… written with 3 button(s)."
    EndNormally(names.empty() ? tr("%1 written with no buttons: the list was empty.").arg(file)
                              : tr("%1 written with %n button(s).", nullptr, int(names.size())).arg(file));
}

void CJexGrmnk::Reverse()
{
    const ConvFolders& folders = Rules().Folders();
    const std::string file = folders.ProgramFile(m_table->fileNo);
    // With no program folder or no key file, Reverse returns silently.
    if (folders.programDir.empty() || !ConvFileExists(file))
        return;
    std::vector<std::string> paths;
    if (!UTBmjex::KeyDatToBmp(paths, file, folders.kindDir, folders.layout, *m_table))
        return;
    Rules().EmptySlots();
    Rules().SetHoldsFiles(false);
    // AddFiles inserts in front of the cursor, so with the list emptied and the cursor on slot 0
    // the unpacked bitmaps are listed in file order from the first slot.
    Rules().SetCursor(0);
    QStringList list;
    for (const std::string& path : paths)
        list << QFile::decodeName(QByteArray::fromStdString(path));
    AddFiles(list);
}
