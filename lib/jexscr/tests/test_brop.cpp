// The options: the data folder's form, what is read when the dialog opens, what OK stores (and
// what it refuses to store), the dialog as an operator uses it; and the lookup of the desktop's
// bitmap editor, over given inputs and through the environment.

#include "CCtrlCmn.h"
#include "CDefBaseInfo.h"
#include "CDefScrInfo.h"
#include "CJexBrop.h"
#include "DefTestFixture.h"
#include "EnvGuard.h"
#include "FindBmpEditor.h"
#include "JexScrTest.h"
#include "OptionRules.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

// Tests how the option settings are read and stored, how the option dialog behaves when an
// operator uses it, and how the desktop's bitmap editor is found. COptionRules::Start reads the
// stored data folder and editor choices into an OptionStart. Store writes an OptionChoices into
// the base and screen definitions, or refuses with a message and leaves every file as it was. The
// dialog tests drive a real CJexBrop with mouse clicks and key presses, and CModalDriver steps in
// when a modal window opens. The bitmap editor tests give desktop entries and data folders to the
// bmpeditor functions, then put small xdg-mime scripts on PATH. kBase is the base definition each
// fixture test starts from; its root path is relative, and Start shows it as an absolute path
// below the test folder.
constexpr std::string_view kBase = "[INST_ENV]\r\nECR_MODEL_LIST=MZ4150\r\n[EXEC_ENV]\r\nROOT_PATH=.\\Data\r\n";

// Reads the root path exactly as it is written in the base definition, so a relative value comes
// back unchanged; the success flag of the lookup is not used.
std::string StoredRoot()
{
    std::string root;
    CDefBaseInfo().GetOneBsEnvFromType({}, DEFBS_ENV_ROOT_PATH, root);
    return root;
}

// Reads the option sub-screen's interface table from the current screen definition; the Store
// tests check the editor paths and bits in it.
_ScreenDefinition_InterfaceTable OptionEntry()
{
    _ScreenDefinition_InterfaceTable table;
    CDefScrInfo().GetScrIFTab(nullptr, DEFSCR_SUBSCR_OPTION, table);
    return table;
}

// The fields go in this order: folder, text editor path, whether it is specified, image editor
// path, whether it is specified. The defaults mean both editors are left to the system with no
// path.
OptionChoices Choices(std::string folder, std::string text = "", bool specifyText = false, std::string image = "",
                      bool specifyImage = false)
{
    return {std::move(folder), std::move(text), specifyText, std::move(image), specifyImage};
}

} // namespace

// ---- rules ------------------------------------------------------------------------------------

TEST(BropRules, ADataFolderIsAnAbsolutePathWithANameBelowTheRoot)
{
    // The form needs a leading slash and at least one name after it. Relative paths and
    // drive-letter forms fail with either slash. Dots are not resolved, so "/a/../b" passes but
    // "/.." and "/./" fail. A trailing slash is allowed, as in "/tmp/x/".
    const struct {
        std::string text;
        bool valid;
    } cases[] = {
        {"", false},          {"/", false},        {"//", false},         {"/..", false},
        {"/./", false},       {"Data", false},     {".\\Data", false},    {"C:\\Jex_DATA", false},
        {"C:/Jex_DATA", false}, {"/a", true},      {"/tmp/x/", true},     {"/home/user/Jex_DATA", true},
        {"/a/../b", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(COptionRules::IsDataFolderForm(c.text), c.valid) << c.text;
}

TEST(BropRules, TheDefaultDataFolderIsInTheHomeFolder)
{
    // HOME is set for this test only, so the default is HOME with "/Jex_DATA" appended:
    // "/home/clerk" gives "/home/clerk/Jex_DATA".
    EnvGuard env;
    env.Set("HOME", "/home/clerk");
    EXPECT_EQ(COptionRules::DefaultDataFolder(), "/home/clerk/Jex_DATA");
}

// DefTest supplies the temporary folder and its Path, Read, Write and WriteBase helpers. Every
// test here starts from kBase and a default screen definition, with HOME inside the temporary
// folder.
class BropTest : public DefTest {
protected:
    void SetUp() override
    {
        DefTest::SetUp();
        // The base must come first, because CreateDefault makes the screen definition in the data
        // folder that the base names.
        WriteBase(kBase);
        ASSERT_TRUE(CDefScrInfo().CreateDefault());
        // HOME points into the temporary folder, so any default data folder is made there and not
        // in the real home folder.
        m_env.Set("HOME", Path("home"));
    }
    // The mask picks which fields SetScrIFTab writes. From the tests, bit 0x1 of the value marks
    // the text editor as specified and bit 0x2 the image editor.
    void WriteOptions(std::string_view text, std::string_view image, int value)
    {
        _ScreenDefinition_InterfaceTable table;
        table.mask = DEFSCR_MASK_SELECT | DEFSCR_MASK_SELECT2 | DEFSCR_MASK_VALUE;
        table.selectString = text;
        table.select2String = image;
        table.selectValue = value;
        ASSERT_TRUE(CDefScrInfo().SetScrIFTab(nullptr, DEFSCR_SUBSCR_OPTION, table));
    }

    EnvGuard m_env;
};

TEST_F(BropTest, StartShowsTheDataFolderAndTheStoredEditors)
{
    // A value of 0x2 sets only the image bit. Start therefore shows the text editor as left to the
    // system, yet it still shows both paths.
    WriteOptions("/usr/bin/gedit", "/usr/bin/gimp", 0x2);
    const OptionStart start = COptionRules().Start();
    EXPECT_EQ(start.initialDataFolder, Path("Data"));
    EXPECT_EQ(start.shown, Choices(Path("Data"), "/usr/bin/gedit", false, "/usr/bin/gimp", true));
}

TEST_F(BropTest, WithoutADataFolderTheDefaultIsShownAndNoEditorIsRead)
{
    // The options are written while a root path exists. The base is then rewritten with an empty
    // root, so Start falls back to the default under HOME and ignores the stored editors even
    // though both bits are set.
    WriteOptions("/usr/bin/gedit", "/usr/bin/gimp", 0x3);
    WriteBase("[EXEC_ENV]\r\nROOT_PATH=\r\n");
    const OptionStart start = COptionRules().Start();
    EXPECT_EQ(start.initialDataFolder, "");
    EXPECT_EQ(start.shown, Choices(Path("home") + "/Jex_DATA"));
}

TEST_F(BropTest, EditorsAreStoredWithTheirBitsOnlyWhenNamedWithAPath)
{
    // Snapshot of the base: storing into the data folder already in use must not touch it, as the
    // check after the loop shows.
    const std::string base = Read("Base.ini");
    const struct {
        OptionChoices choices;
        int value;
    } cases[] = {
        {Choices(Path("Data"), "/bin/ed", true, "/usr/bin/gimp", true), 0x3},
        {Choices(Path("Data"), "/bin/ed", false, "/usr/bin/gimp", true), 0x2},
        {Choices(Path("Data"), "", true, "/usr/bin/gimp", false), 0x0},
        {Choices(Path("Data"), "/bin/ed", true, "", true), 0x1},
    };
    for (const auto& c : cases) {
        // The second argument is the data folder shown at start. It is the same as the chosen one
        // here, so no new folder is made.
        const OptionOutcome outcome = COptionRules().Store(c.choices, Path("Data"));
        EXPECT_TRUE(outcome.done) << outcome.message;
        const _ScreenDefinition_InterfaceTable entry = OptionEntry();
        EXPECT_EQ(entry.selectValue, c.value) << c.choices.textEditor;
        // The paths stay, also for an editor left to the system.
        EXPECT_EQ(entry.selectString, c.choices.textEditor);
        EXPECT_EQ(entry.select2String, c.choices.imageEditor);
        // Named without a path: the next start shows the system's choice.
        EXPECT_EQ(COptionRules().Start().shown.specifyText, (c.value & 0x1) != 0);
    }
    EXPECT_EQ(Read("Base.ini"), base);
}

TEST_F(BropTest, ANewDataFolderIsMadeWithItsScreenDefinition)
{
    const std::string old = Read("Data/Orlak.ini");
    // A folder with a space in its name that does not exist yet. Store makes it and writes a
    // default screen definition into it; the manage screen's 5 default columns show this.
    const std::string folder = Path("New place/Jex_DATA");
    const OptionOutcome outcome = COptionRules().Store(Choices(folder, "/bin/ed", true), Path("Data"));
    ASSERT_TRUE(outcome.done) << outcome.message;
    // After Store the root points to the new folder, so OptionEntry and the manage lookup read the
    // new screen definition and the old one stays untouched.
    EXPECT_EQ(StoredRoot(), folder);
    EXPECT_TRUE(Exists("New place/Jex_DATA/Orlak.ini"));
    EXPECT_EQ(OptionEntry().selectString, "/bin/ed");
    EXPECT_EQ(OptionEntry().selectValue, 0x1);
    _ScreenDefinition_InterfaceTable manage;
    ASSERT_TRUE(CDefScrInfo().GetScrIFTab(nullptr, DEFSCR_SCREEN_MANAGE, manage));
    EXPECT_EQ(manage.columns.size(), 5u);
    EXPECT_EQ(Read("Data/Orlak.ini"), old);
}

TEST_F(BropTest, AScreenDefinitionAlreadyInTheNewFolderIsKeptAndTakesTheOptions)
{
    // A screen definition already in the target folder is kept as its first lines, and the options
    // are written into it rather than into a fresh default.
    const std::string existing = "[COMMON_INFO]\r\nACTIVE_BRANCH=Eastgate\r\nACTIVE_ECR=MZ4150\r\n";
    Write("Other/Orlak.ini", existing);
    const OptionOutcome outcome = COptionRules().Store(Choices(Path("Other"), "", false, "/usr/bin/gimp", true),
                                                       Path("Data"));
    ASSERT_TRUE(outcome.done) << outcome.message;
    const std::string now = Read("Other/Orlak.ini");
    EXPECT_EQ(now.substr(0, existing.size()), existing);
    EXPECT_NE(now.find("SELECT2_STRING=/usr/bin/gimp"), std::string::npos);
    _ScreenDefinition_CurrentInformation current;
    // The current information comes from the kept definition, so its branch name is the one
    // written above.
    ASSERT_TRUE(CDefScrInfo().GetScrCurrInfo(nullptr, current));
    EXPECT_EQ(current.branchName, "Eastgate");
}

TEST_F(BropTest, ADataFolderThatCannotBeMadeOrHasTheWrongFormStoresNothing)
{
    // A plain file stands where a folder is wanted. Making the folder there, or below it, fails,
    // and the file must stay as it is.
    Write("plain", "a file");
    const std::string base = Read("Base.ini");
    const std::string screens = Read("Data/Orlak.ini");
    const struct {
        std::string folder;
        std::string message;
    } cases[] = {
        {"/", std::string(COptionRules::kMsgFolderForm)},
        {"Data", std::string(COptionRules::kMsgFolderForm)},
        {Path("plain"), "The data folder " + Path("plain") + " cannot be created."},
        {Path("plain/below"), "The data folder " + Path("plain/below") + " cannot be created."},
    };
    for (const auto& c : cases) {
        const OptionOutcome outcome = COptionRules().Store(Choices(c.folder, "/bin/ed", true), Path("Data"));
        EXPECT_FALSE(outcome.done) << c.folder;
        EXPECT_EQ(outcome.message, c.message);
    }
    EXPECT_EQ(Read("Base.ini"), base);
    EXPECT_EQ(Read("Data/Orlak.ini"), screens);
    EXPECT_EQ(Read("plain"), "a file");
}

TEST_F(BropTest, WhenTheScreenDefinitionCannotBeMadeThePreviousDataFolderComesBack)
{
    // The screen definition lives in a sub-folder; in the new data folder a file holds its name.
    WriteBase(std::string(kBase) + "FILE_EXECDEF=defs/Orlak.ini\r\n");
    ASSERT_TRUE(CDefScrInfo().CreateDefault());
    // A plain file named "defs" in the target folder stops the sub-folder from being made, so the
    // screen definition cannot be created.
    Write("Other/defs", "in the way");
    const OptionOutcome outcome = COptionRules().Store(Choices(Path("Other")), Path("Data"));
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.message, "The screen definition could not be created in the data folder " + Path("Other") + ".");
    // dataFolderText carries the previous folder, in its shown absolute form, so the dialog can
    // put it back into its field.
    EXPECT_EQ(outcome.dataFolderText, std::optional<std::string>(Path("Data")));
    EXPECT_EQ(StoredRoot(), ".\\Data");  // as it was written, not as it was shown
    EXPECT_EQ(Read("Other/defs"), "in the way");
}

TEST_F(BropTest, FromNoDataFolderTheDefaultIsMade)
{
    WriteBase("[EXEC_ENV]\r\nROOT_PATH=\r\n");
    // This is the same path the dialog takes: what Start shows is stored as it is, with an empty
    // previous folder. The default under HOME is then made, along with its screen definition.
    const OptionStart start = COptionRules().Start();
    const OptionOutcome outcome = COptionRules().Store(start.shown, start.initialDataFolder);
    ASSERT_TRUE(outcome.done) << outcome.message;
    EXPECT_EQ(StoredRoot(), Path("home") + "/Jex_DATA");
    EXPECT_TRUE(Exists("home/Jex_DATA/Orlak.ini"));
}

// Without a base definition nothing is stored: a write would leave a stub of one in the program
// folder, where the suite looks last.
TEST_F(BropTest, WithoutAnInstallationNothingIsStoredAnywhere)
{
    std::filesystem::remove(Path("Base.ini"));
    // GetBaseDefPath names the place where the base definition would be looked for once the test's
    // own is gone. The assertion makes sure no such file exists before Store runs.
    const std::string stub = CDefBaseInfo().GetBaseDefPath();
    ASSERT_FALSE(std::filesystem::exists(stub)) << "a Base.ini beside the test program";
    // There is an empty previous folder and no base. Store must refuse before it makes either the
    // new folder or a base file.
    const OptionOutcome outcome = COptionRules().Store(Choices(Path("New")), "");
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.message, COptionRules::kMsgNoInstallation);
    EXPECT_FALSE(std::filesystem::exists(stub));
    EXPECT_FALSE(Exists("New"));
}

// ---- the dialog -------------------------------------------------------------------------------

class BropScreenTest : public BropTest {
protected:
    // Finds a child widget by its object name. A missing child is recorded as a failure naming it,
    // and null is returned.
    template <class T>
    static T* Child(QWidget& dialog, const char* name)
    {
        T* child = dialog.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // On the button's own text: a radio button takes clicks on its mark and label only.
    static void Click(QRadioButton* radio) { QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2)); }
    // Clears the field first so the key presses replace its text. The text is typed as key events,
    // as an operator would type it.
    static void Type(QLineEdit* field, const QString& text)
    {
        field->clear();
        QTest::keyClicks(field, text);
    }

    // Texts() lists the messages shown during the test; the OK test checks this list.
    CJexMsgBoxRecorder m_boxes;
};

TEST_F(BropScreenTest, OpensWithTheLabelsAndTheStoredChoices)
{
    // Value 0x1 specifies only the text editor. Its path field and browse button are enabled,
    // while the image path is shown but disabled.
    WriteOptions("/usr/bin/gedit", "/usr/bin/gimp", 0x1);
    CJexBrop dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Option");
    EXPECT_EQ(Child<QLabel>(dialog, "labelDataFolder")->text(), "Data Folder(&D) : ");
    EXPECT_EQ(Child<QPushButton>(dialog, "buttonBrowseFolder")->text(), "Browse(&B)");
    EXPECT_EQ(Child<QGroupBox>(dialog, "groupText")->title(), "Text Editor");
    EXPECT_EQ(Child<QRadioButton>(dialog, "radioTextSystem")->text(), "According to system(&T)");
    EXPECT_EQ(Child<QRadioButton>(dialog, "radioTextSpecify")->text(), "Specify the text editor(&S)");
    EXPECT_EQ(Child<QLabel>(dialog, "labelTextPath")->text(), "Path(&P) : ");
    EXPECT_EQ(Child<QPushButton>(dialog, "buttonBrowseText")->text(), "Browse(&R)");
    EXPECT_EQ(Child<QGroupBox>(dialog, "groupImage")->title(), "Image Editor");
    EXPECT_EQ(Child<QRadioButton>(dialog, "radioImageSystem")->text(), "According to system(&I)");
    EXPECT_EQ(Child<QRadioButton>(dialog, "radioImageSpecify")->text(), "Specify the image editor(&Y)");
    EXPECT_EQ(Child<QLabel>(dialog, "labelImagePath")->text(), "Path(&H) : ");
    EXPECT_EQ(Child<QPushButton>(dialog, "buttonBrowseImage")->text(), "Browse(&L)");
    EXPECT_EQ(Child<QPushButton>(dialog, "buttonOk")->text(), "OK");
    EXPECT_EQ(Child<QPushButton>(dialog, "buttonCancel")->text(), "Cancel");

    EXPECT_EQ(Child<QLineEdit>(dialog, "editDataFolder")->text(), QString::fromStdString(Path("Data")));
    EXPECT_EQ(dialog.InitialDataFolder(), Path("Data"));
    EXPECT_TRUE(Child<QRadioButton>(dialog, "radioTextSpecify")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(dialog, "editTextPath")->text(), "/usr/bin/gedit");
    EXPECT_TRUE(Child<QLineEdit>(dialog, "editTextPath")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(dialog, "buttonBrowseText")->isEnabled());
    EXPECT_TRUE(Child<QRadioButton>(dialog, "radioImageSystem")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(dialog, "editImagePath")->text(), "/usr/bin/gimp");
    EXPECT_FALSE(Child<QLineEdit>(dialog, "editImagePath")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(dialog, "buttonBrowseImage")->isEnabled());
}

TEST_F(BropScreenTest, TheRadioButtonsEnableTheirPathAndBrowseButton)
{
    CJexBrop dialog;
    dialog.show();
    auto* textPath = Child<QLineEdit>(dialog, "editTextPath");
    auto* textBrowse = Child<QPushButton>(dialog, "buttonBrowseText");
    auto* imagePath = Child<QLineEdit>(dialog, "editImagePath");
    // With no options written, both editors start as left to the system, with their fields
    // disabled.
    EXPECT_FALSE(textPath->isEnabled());
    Click(Child<QRadioButton>(dialog, "radioTextSpecify"));
    EXPECT_TRUE(textPath->isEnabled());
    EXPECT_TRUE(textBrowse->isEnabled());
    // Each group enables only its own field; a click in the text group leaves the image field
    // alone, and the other way round.
    EXPECT_FALSE(imagePath->isEnabled());
    Click(Child<QRadioButton>(dialog, "radioImageSpecify"));
    EXPECT_TRUE(imagePath->isEnabled());
    Click(Child<QRadioButton>(dialog, "radioTextSystem"));
    EXPECT_FALSE(textPath->isEnabled());
    EXPECT_FALSE(textBrowse->isEnabled());
    EXPECT_TRUE(imagePath->isEnabled());
    Click(Child<QRadioButton>(dialog, "radioImageSystem"));
    EXPECT_FALSE(imagePath->isEnabled());
}

TEST_F(BropScreenTest, OkStoresAndEndsTheDialogOnlyWhenEverythingPassed)
{
    const std::string base = Read("Base.ini");
    int result = -1;
    // The callback receives each modal widget. It returns false for windows it does not handle and
    // true once it has worked this dialog.
    CModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<CJexBrop*>(modal);
        if (!dialog)
            return false;
        auto* folder = Child<QLineEdit>(*dialog, "editDataFolder");
        auto* ok = Child<QPushButton>(*dialog, "buttonOk");
        // "/" fails the form rule. OK then shows the form message, keeps the dialog open and
        // writes nothing, which the next two checks confirm.
        Type(folder, "/");
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(Read("Base.ini"), base);
        Type(folder, QString::fromStdString(Path("Shop data")));
        Click(Child<QRadioButton>(*dialog, "radioTextSpecify"));
        Type(Child<QLineEdit>(*dialog, "editTextPath"), "/usr/bin/vi");
        // This second OK has a valid new folder and a specified text editor, so Store succeeds and
        // the dialog is accepted.
        QTest::mouseClick(ok, Qt::LeftButton);
        return true;
    });
    CJexBrop dialog;
    result = dialog.DoModal();
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(result, QDialog::Accepted);
    // Exactly one message was shown, the form message from the first OK. The string_view is
    // converted by data and size because it need not end in a null byte.
    EXPECT_EQ(m_boxes.Texts(), QStringList{QString::fromLatin1(COptionRules::kMsgFolderForm.data(),
                                                               qsizetype(COptionRules::kMsgFolderForm.size()))});
    EXPECT_EQ(StoredRoot(), Path("Shop data"));
    EXPECT_EQ(OptionEntry().selectString, "/usr/bin/vi");
    EXPECT_EQ(OptionEntry().selectValue, 0x1);
}

TEST_F(BropScreenTest, CancelStoresNothing)
{
    const std::string base = Read("Base.ini");
    const std::string screens = Read("Data/Orlak.ini");
    CModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<CJexBrop*>(modal);
        if (!dialog)
            return false;
        // A new folder and an image editor are typed in, but Cancel must leave both definitions
        // unchanged and must not make the folder.
        Type(Child<QLineEdit>(*dialog, "editDataFolder"), QString::fromStdString(Path("Elsewhere")));
        Click(Child<QRadioButton>(*dialog, "radioImageSpecify"));
        Type(Child<QLineEdit>(*dialog, "editImagePath"), "/usr/bin/gimp");
        QTest::mouseClick(Child<QPushButton>(*dialog, "buttonCancel"), Qt::LeftButton);
        return true;
    });
    CJexBrop dialog;
    EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
    EXPECT_EQ(Read("Base.ini"), base);
    EXPECT_EQ(Read("Data/Orlak.ini"), screens);
    EXPECT_FALSE(Exists("Elsewhere"));
}

TEST_F(BropScreenTest, TheBrowseButtonsPutTheChosenPathIntoTheirField)
{
    Write("tools/paint", "#!/bin/sh\n");
    // The fake editor is given owner permissions so that it can be picked as an existing
    // executable file.
    std::filesystem::permissions(Path("tools/paint"), std::filesystem::perms::owner_all);
    std::filesystem::create_directories(Path("Chosen"));
    CJexBrop dialog;
    dialog.show();
    Click(Child<QRadioButton>(dialog, "radioImageSpecify"));
    // The image path field holds a folder, so the file chooser opens in that folder, as the
    // startedIn check shows.
    Type(Child<QLineEdit>(dialog, "editImagePath"), QString::fromStdString(Path("tools")));

    QString startedIn;
    CModalDriver program([&](QWidget* modal) {
        auto* chooser = qobject_cast<QFileDialog*>(modal);
        if (!chooser)
            return false;
        startedIn = chooser->directory().absolutePath();
        EXPECT_EQ(chooser->fileMode(), QFileDialog::ExistingFile);
        // The name is typed as the operator would (selectFile() leaves a focused name field
        // alone), then what Open does is done: the button is enabled by the folder reader thread,
        // which on a busy machine may not have read the folder yet.
        auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
        if (!name)
            return false;
        name->setText(QString::fromStdString(Path("tools/paint")));
        static_cast<QDialog*>(chooser)->accept();
        // Done only once the chooser has closed; while it is still visible the driver keeps
        // waiting.
        return !chooser->isVisible();
    });
    QTest::mouseClick(Child<QPushButton>(dialog, "buttonBrowseImage"), Qt::LeftButton);
    EXPECT_TRUE(program.Done());
    EXPECT_EQ(startedIn, QString::fromStdString(Path("tools")));
    EXPECT_EQ(Child<QLineEdit>(dialog, "editImagePath")->text(), QString::fromStdString(Path("tools/paint")));

    CModalDriver folder([&](QWidget* modal) {
        auto* chooser = qobject_cast<QFileDialog*>(modal);
        if (!chooser)
            return false;
        // It opens beside the data folder; a click on another folder makes that one current.
        EXPECT_EQ(chooser->directory().absolutePath(), QString::fromStdString(m_dir.path()));
        auto* view = chooser->findChild<QListView*>("listView");
        auto* model = view ? qobject_cast<QFileSystemModel*>(view->model()) : nullptr;
        if (!model)
            return false;
        QModelIndex chosen;
        // The file system model reads the folder in the background, so the index is polled until
        // the model knows the folder.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            chosen = model->index(QString::fromStdString(Path("Chosen")));
            return chosen.isValid();
        }));
        view->setCurrentIndex(chosen);
        static_cast<QDialog*>(chooser)->accept();
        return !chooser->isVisible();
    });
    QTest::mouseClick(Child<QPushButton>(dialog, "buttonBrowseFolder"), Qt::LeftButton);
    EXPECT_TRUE(folder.Done());
    EXPECT_EQ(Child<QLineEdit>(dialog, "editDataFolder")->text(), QString::fromStdString(Path("Chosen")));
}

// ---- the bitmap editor of the desktop -------------------------------------------------------------

TEST(BmpEditor, TheCommandIsTheExecLineWithoutFieldCodes)
{
    const struct {
        std::string entry;
        std::string command;
    } cases[] = {
        {"[Desktop Entry]\nName=Paint\nExec=gimp-2.10 %U\n", "gimp-2.10"},
        {"[Desktop Entry]\r\nExec=\"/opt/My Paint/bin/paint\" %f\r\n", "\"/opt/My Paint/bin/paint\""},
        {"[Desktop Entry]\nExec=paint   --new-window   %F   \n", "paint --new-window"},
        {"[Desktop Entry]\nExec=paint --zoom=100%% %u\n", "paint --zoom=100%"},
        {"[Desktop Entry]\nExec=paint\\s--x %i %c %k\n", "paint --x"},
        {"[Desktop Action new]\nExec=other\n[Desktop Entry]\nExec[de]=fremd\nExec = paint %f\n", "paint"},
        {"[Desktop Entry]\nName=No command\n", ""},
        {"[Desktop Entry]\nExec=%f\n", ""},
        {"Exec=outside a group\n", ""},
        {"", ""},
        {"[Desktop Entry]\nExec=paint %", "paint"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bmpeditor::CommandFromDesktopEntry(c.entry), c.command) << c.entry;
}

// Entry writes a file below the temporary folder and makes its parent folders. Dirs lists the data
// folders in search order: home first, then sys1 and sys2.
class BmpEditorTest : public ::testing::Test {
protected:
    void Entry(std::string_view relative, std::string_view text) const
    {
        const std::filesystem::path path = m_dir / relative;
        std::filesystem::create_directories(path.parent_path());
        TestDir::Write(path.string(), text);
    }
    std::vector<std::string> Dirs() const { return {m_dir / "home", m_dir / "sys1", m_dir / "sys2"}; }

    TestDir m_dir;
};

TEST_F(BmpEditorTest, TheEntryIsFoundInTheFirstDataFolderThatHasIt)
{
    // paint.desktop is in both sys1 and sys2; sys1 comes first in Dirs, so its command wins.
    Entry("sys2/applications/paint.desktop", "[Desktop Entry]\nExec=paint2 %f\n");
    Entry("sys1/applications/paint.desktop", "[Desktop Entry]\nExec=paint1 %f\n");
    Entry("sys2/applications/kde/draw.desktop", "[Desktop Entry]\nExec=kdraw %U\n");
    Entry("sys1/evil.desktop", "[Desktop Entry]\nExec=evil\n");
    std::string command;
    EXPECT_TRUE(bmpeditor::FindBmpEditorIn("paint.desktop", Dirs(), command));
    EXPECT_EQ(command, "paint1");
    // A dash in the id stands for a sub-folder: "kde-draw.desktop" is found as
    // applications/kde/draw.desktop.
    EXPECT_TRUE(bmpeditor::FindBmpEditorIn("kde-draw.desktop", Dirs(), command));
    EXPECT_EQ(command, "kdraw");
    // The refused ids are these: one that climbs out of applications, one that is missing, one
    // without the .desktop suffix, an empty one, a bare suffix, and one with a slash. Each refusal
    // also clears the command.
    for (const char* id : {"../evil.desktop", "missing.desktop", "paint", "", ".desktop", "kde/draw.desktop"}) {
        EXPECT_FALSE(bmpeditor::FindBmpEditorIn(id, Dirs(), command)) << id;
        EXPECT_EQ(command, "") << id;
    }
}

TEST_F(BmpEditorTest, ACommandTooLongOrAnEntryTooBigIsNoCommand)
{
    Entry("sys1/applications/long.desktop", "[Desktop Entry]\nExec=" + std::string(259, 'p') + " %f\n");
    // 259 characters is the longest command accepted; the same length followed by " %f" is read
    // after the field code is removed.
    Entry("sys1/applications/fits.desktop", "[Desktop Entry]\nExec=" + std::string(259, 'p') + "\n");
    // The Exec line is short, but more than 2 MiB of padding makes the whole entry too big to be
    // read.
    Entry("sys1/applications/huge.desktop", "[Desktop Entry]\nExec=paint\n" + std::string(2 << 20, '#'));
    std::string command;
    EXPECT_TRUE(bmpeditor::FindBmpEditorIn("fits.desktop", Dirs(), command));
    EXPECT_EQ(command.size(), 259u);
    // With 260 characters the command is too long, even though the field code is removed.
    Entry("sys1/applications/long.desktop", "[Desktop Entry]\nExec=" + std::string(260, 'p') + " %f\n");
    EXPECT_FALSE(bmpeditor::FindBmpEditorIn("long.desktop", Dirs(), command));
    EXPECT_FALSE(bmpeditor::FindBmpEditorIn("huge.desktop", Dirs(), command));
}

TEST_F(BmpEditorTest, TheDesktopIsAskedThroughXdgMimeAndTheXdgFolders)
{
    EnvGuard env;
    const std::string bin = m_dir / "bin";
    std::filesystem::create_directories(bin);
    // PATH holds only the test's bin folder, so the only xdg-mime that can be run is the script
    // written there.
    env.Set("PATH", bin);
    env.Set("XDG_DATA_HOME", m_dir / "home");
    // A relative entry in XDG_DATA_DIRS is dropped, so the result equals Dirs() with home first.
    env.Set("XDG_DATA_DIRS", m_dir / "sys1" + ":relative/ignored:" + m_dir / "sys2");
    EXPECT_EQ(bmpeditor::DataDirs(), Dirs());
    Entry("sys2/applications/paint.desktop", "[Desktop Entry]\nExec=paint --edit %F\n");

    const auto xdgMime = [&](std::string_view script) {
        Entry("bin/xdg-mime", script);
        std::filesystem::permissions(bin + "/xdg-mime", std::filesystem::perms::owner_all);
    };
    // A stale value shows that a failed lookup clears the command.
    std::string command = "stale";
    // No program to ask.
    EXPECT_FALSE(FindBmpEditor(command));
    EXPECT_EQ(command, "");

    // The script answers only to "query default image/bmp" and exits with 2 for anything else, so
    // success shows the exact question that was asked.
    xdgMime("#!/bin/sh\n[ \"$1 $2 $3\" = \"query default image/bmp\" ] || exit 2\necho paint.desktop\n");
    EXPECT_TRUE(FindBmpEditor(command));
    EXPECT_EQ(command, "paint --edit");

    // Refused answers: empty output, an id followed by a non-zero exit, and a semicolon-separated
    // list instead of a single id.
    xdgMime("#!/bin/sh\necho\n");
    EXPECT_FALSE(FindBmpEditor(command));
    xdgMime("#!/bin/sh\necho paint.desktop\nexit 1\n");
    EXPECT_FALSE(FindBmpEditor(command));
    xdgMime("#!/bin/sh\necho 'nothing.desktop;paint.desktop'\n");
    EXPECT_FALSE(FindBmpEditor(command));

    // Without the XDG variables, the folders fall back to HOME's .local/share, then
    // /usr/local/share and /usr/share.
    env.Unset("XDG_DATA_HOME");
    env.Unset("XDG_DATA_DIRS");
    env.Set("HOME", m_dir / "user");
    EXPECT_EQ(bmpeditor::DataDirs(),
              (std::vector<std::string>{m_dir / "user/.local/share", "/usr/local/share", "/usr/share"}));
}
