// The journal receive dialog: its rules without a window (ECR list entries, the chosen ECR,
// line buttons at start, what OK starts and which boxes follow a result), then the dialog as the
// operator sees it, offscreen over a copy of the demo installation (current branch Eastgate,
// four connected ECRs of which ECR 4 is off), with a communication library that records the
// command and the list file it is given.

#include "BranchTestInstall.h"
#include "CCutilProfile.h"
#include "CJexCtrlApi.h"
#include "CJex_DlgRcvSel.h"
#include "FakeNetlink.h"
#include "JexScrTest.h"
#include "RcvSelRules.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using EcrRecord = _BaseDefinition_ConnectECRInformation;
using CnctList = std::vector<EcrRecord>;

EcrRecord Ecr(std::uint16_t no, std::string name, std::uint32_t inUse = 1, std::string ip = "",
           std::string login = "ecrftp", std::string password = "pw")
{
    return {no, inUse, std::move(name), std::move(ip), kJexNoFtpPort, std::move(login), std::move(password)};
}

EcrRecord Term(std::uint16_t no)
{
    EcrRecord term;
    term.ecrNo = no;
    return term;
}

// ---- rules ------------------------------------------------------------------------------------

TEST(RcvSelRules, EcrListsShowTheEcrsInUseWithTheirPositions)
{
    // Only records whose in-use flag is nonzero become entries: Spare (flag 0) is dropped, and
    // Kiosk (flag 3) stays. Each entry keeps its index in the connection list, so ?ECR03 is at
    // position 2 because Spare at index 1 was skipped.
    CRcvSelRules rules;
    rules.SetTerm(Term(0), {Ecr(1, "Till 1"), Ecr(2, "Spare", 0), Ecr(3, ""), Ecr(12, ""), Ecr(4, "Kiosk", 3)});
    // A blank name shows as "?ECR" plus the number with at least two digits: 3 gives ?ECR03, 12
    // gives ?ECR12, and 123 gives ?ECR123.
    const std::vector<TransferEcrEntry> expected{{"Till 1", 0}, {"?ECR03", 2}, {"?ECR12", 3}, {"Kiosk", 4}};
    EXPECT_EQ(rules.EcrEntries(), expected);
    EXPECT_EQ(TransferEcrText(Ecr(123, "")), "?ECR123");
}

// Chosen() is an index into the connection list, or -1 when no record matched the terminal.
TEST(RcvSelRules, SetTermChoosesTheFirstEcrInUseWithThatNumber)
{
    struct Case {
        std::uint16_t number;
        int chosen;
    };
    const CnctList list{Ecr(1, "A"), Ecr(3, "Off", 0), Ecr(3, "On"), Ecr(3, "Second")};
    // Number 3 first meets the record at index 1, but that record is off, so index 2 ("On") is
    // chosen and the later "Second" is not. Numbers 2 and 0 match no record, so they give -1.
    const Case cases[] = {{1, 0}, {3, 2}, {2, -1}, {0, -1}};
    for (const Case& c : cases) {
        CRcvSelRules rules;
        EXPECT_FALSE(rules.HasCnctList());
        rules.SetTerm(Term(c.number), list);
        // The list counts as set even when no record matched.
        EXPECT_TRUE(rules.HasCnctList());
        EXPECT_EQ(rules.Chosen(), c.chosen) << c.number;
        // GetTerm copies the chosen record into its argument, and leaves the argument as it was
        // when nothing is chosen.
        EcrRecord out = Ecr(99, "untouched");
        rules.GetTerm(out);
        EXPECT_EQ(out, c.chosen < 0 ? Ecr(99, "untouched") : list[static_cast<std::size_t>(c.chosen)]) << c.number;
    }
    // A negative terminal is no ECR number, not ECR 65535.
    EXPECT_EQ(CRcvSelRules::TermOfNumber(-1).ecrNo, 0);
    EXPECT_EQ(CRcvSelRules::TermOfNumber(7).ecrNo, 7);
}

// ChoiceStep takes a position among EcrEntries(), not a list index, and returns the position it
// selected. Chosen() then moves to that entry's list index.
TEST(RcvSelRules, ChoiceStepSelectsTheFirstEntryWhenNoneIsSelected)
{
    CRcvSelRules rules;
    // The entries are B (list index 1) and E (list index 2), so Term(5) chooses index 2. Step -1
    // selects entry 0, which is list index 1. Step 1 selects entry 1, which is list index 2. Step
    // 7 is out of range, so it falls back to entry 0.
    rules.SetTerm(Term(5), {Ecr(1, "A", 0), Ecr(2, "B"), Ecr(5, "E")});
    EXPECT_EQ(rules.Chosen(), 2);
    EXPECT_EQ(rules.ChoiceStep(-1), 0);
    EXPECT_EQ(rules.Chosen(), 1);
    EXPECT_EQ(rules.ChoiceStep(1), 1);
    EXPECT_EQ(rules.Chosen(), 2);
    EXPECT_EQ(rules.ChoiceStep(7), 0);  // no such entry: as if none were selected
    EXPECT_EQ(rules.Chosen(), 1);

    // Without entries nothing changes, not even an ECR chosen before.
    CRcvSelRules none;
    // ECR 1 is off, so SetTerm matches nothing and there are no entries. ChoiceStep then returns
    // -1.
    none.SetTerm(Term(1), {Ecr(1, "A", 0)});
    EXPECT_EQ(none.ChoiceStep(-1), -1);
    EXPECT_EQ(none.Chosen(), -1);
}

// Start turns the functions bits, the preferred line and whether the branch has ECRs into the
// initial state of the three radio buttons and two lists.
TEST(RcvSelRules, LineButtonsAtStart)
{
    struct Case {
        std::int32_t functions;
        std::int32_t line;
        bool anyEcr;
        RcvSelStart start;  // online enabled/checked, inline enabled/checked/list, ftp enabled/checked/list
    };
    const Case cases[] = {
        {0x7, 0, true, {true, true, true, false, false, true, false, false}},
        {0x7, 1, true, {true, true, true, false, false, true, false, false}},
        {0x7, 2, true, {true, false, true, true, true, true, false, false}},
        {0x7, 4, true, {true, false, true, false, false, true, true, true}},
        {0x7, 4, false, {true, false, true, false, false, true, true, true}},
        {0x1, 2, true, {true, true, false, false, false, false, false, false}},
        {0x1, 4, true, {true, true, false, false, false, false, false, false}},
        // Without Online the network line comes first when the branch has ECRs at all.
        {0x4, 0, true, {false, false, false, false, false, true, true, true}},
        {0x4, 0, false, {false, false, false, false, false, true, false, false}},
        {0x2, 0, true, {false, false, true, true, true, false, false, false}},
        {0x6, 0, true, {false, false, true, true, true, true, false, false}},
        {0x6, 4, true, {false, false, true, false, false, true, true, true}},
        {0x6, 0, false, {false, false, true, false, false, true, false, false}},
        {0x0, 1, true, {}},
        {0x8 | 0x10, 1, true, {}},  // other bits offer nothing
    };
    for (const Case& c : cases) {
        CRcvSelRules rules;
        // Each case uses a fresh rules object with either one ECR in use or an empty list.
        rules.SetTerm(Term(0), c.anyEcr ? CnctList{Ecr(1, "A")} : CnctList{});
        EXPECT_EQ(rules.Start(c.functions, c.line), c.start) << c.functions << " " << c.line << " " << c.anyEcr;
    }
}

TEST(RcvSelRules, OkStartsAReceiveOnlyWithALineAndForTheNetworkLinesAnEcr)
{
    CRcvSelRules rules;
    rules.SetTerm(Term(0), {Ecr(1, "A"), Ecr(12, "Back", 1, "10.0.0.12", "ej12", "s3cret")});

    // Nothing chosen yet: both network lines are refused, Online goes ahead.
    for (RcvSelLine line : {RcvSelLine::Inline, RcvSelLine::Ftp})
        EXPECT_EQ(rules.PlanOk(line, "Eastgate").action, RcvSelOk::Action::NotSelectTerm);
    RcvSelOk ok = rules.PlanOk(RcvSelLine::Online, "Eastgate");
    EXPECT_EQ(ok.action, RcvSelOk::Action::Receive);
    EXPECT_EQ(ok.target.line, 1);
    EXPECT_EQ(ok.line, 1);
    // Online does not depend on a chosen ECR, so it hands back no terminal.
    EXPECT_FALSE(ok.setsTerminal);
    EXPECT_EQ(ok.target.branchName, "Eastgate");
    EXPECT_EQ(rules.PlanOk(RcvSelLine::None, "Eastgate").action, RcvSelOk::Action::NoLine);

    // Entry 1 is ECR 12 at list index 1. That choice serves both network lines below.
    EXPECT_EQ(rules.ChoiceStep(1), 1);
    ok = rules.PlanOk(RcvSelLine::Ftp, "Eastgate");
    EXPECT_EQ(ok.action, RcvSelOk::Action::Receive);
    EXPECT_EQ(ok.target.line, 4);
    EXPECT_EQ(ok.target.terminal, 12);
    EXPECT_EQ(ok.target.loginName, "ej12");
    EXPECT_EQ(ok.target.password, "s3cret");
    EXPECT_TRUE(ok.setsTerminal);
    EXPECT_EQ(ok.terminal, 12);
    EXPECT_EQ(ok.line, 4);

    // An empty branch name is still accepted. Only the terminal and line come from the choice.
    ok = rules.PlanOk(RcvSelLine::Inline, "");
    EXPECT_EQ(ok.target.line, 2);
    EXPECT_EQ(ok.target.terminal, 12);
    EXPECT_EQ(ok.target.loginName, "");  // the login goes only with FTP
    EXPECT_EQ(ok.target.password, "");
    EXPECT_EQ(ok.line, 2);
}

// ResultMessages lists the boxes to show for a result. The flag is set only on the closing
// "Communication error." box, and the dialog shows that box as an error.
TEST(RcvSelRules, BoxesAfterAResult)
{
    using Boxes = std::vector<RcvSelMessage>;
    EXPECT_EQ(CRcvSelRules::ResultMessages(0), Boxes{});
    // An unknown code is first printed as a decimal value: 0x8000 is 32768.
    EXPECT_EQ(CRcvSelRules::ResultMessages(0x8000),
              (Boxes{{false, "UnKnown Error value=32768"}, {true, "Communication error."}}));
    for (int result : {-1, -2, -6, -7, 1})
        EXPECT_EQ(CRcvSelRules::ResultMessages(result), (Boxes{{true, "Communication error."}})) << result;
    EXPECT_EQ(CRcvSelRules::ResultMessages(kTransferCancelled), Boxes{});
    // After a receive: every failure of the engine, but not a stop, ends in the same box.
    EXPECT_EQ(CRcvSelRules::ResultMessages(TransferOutcome{}), Boxes{});
    EXPECT_EQ(CRcvSelRules::ResultMessages(TransferOutcome{TransferCode::Cancelled}), Boxes{});
    for (TransferCode code : {TransferCode::NoProfile, TransferCode::NoBranch, TransferCode::NotLoaded,
                              TransferCode::NoEntry, TransferCode::NoListFile, TransferCode::Failed})
        EXPECT_EQ(CRcvSelRules::ResultMessages(TransferOutcome{code}), (Boxes{{true, "Communication error."}}))
            << TransferCodeName(code);
}

// Files() starts with a single entry numbered 0. AddFile keeps only positive numbers and inserts
// them before that entry, in the order they were added, so 58 and 7 come before the 0 and the 0
// and -3 are ignored.
TEST(RcvSelRules, FilesEndWithNumberZeroAndTakeOnlyJournalFileNumbers)
{
    CRcvSelRules rules;
    ASSERT_EQ(rules.Files().size(), 1u);
    EXPECT_EQ(rules.Files().back().fileNo, 0);
    for (std::int16_t n : {58, 0, -3, 7})
        rules.AddFile(n);
    std::vector<std::int16_t> numbers;
    for (const TransferFile& file : rules.Files())
        numbers.push_back(file.fileNo);
    EXPECT_EQ(numbers, (std::vector<std::int16_t>{58, 7, 0}));
}

// ---- the dialog -------------------------------------------------------------------------------

class RcvSelScreenTest : public BranchTestInstall {
protected:
    static constexpr const char* kBranch = "Eastgate";

    // A missing widget is reported by name as a non-fatal failure, so the test goes on and reports
    // any further checks.
    template <typename T>
    static T* Find(const QWidget& dialog, const char* name)
    {
        T* widget = dialog.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static QRadioButton* Radio(const QWidget& d, const char* name) { return Find<QRadioButton>(d, name); }
    static QComboBox* Combo(const QWidget& d, const char* name) { return Find<QComboBox>(d, name); }
    static QString Label(const QWidget& d, const char* name) { return Find<QLabel>(d, name)->text(); }
    // The click goes through the mouse, so OK's clicked handling runs as it does for an operator.
    static void ClickOk(const QWidget& d) { QTest::mouseClick(Find<QPushButton>(d, "buttonRcvselOk"), Qt::LeftButton); }

    // Only the first occurrence in the installation's Base.ini is replaced. If the text is absent,
    // this helper ends at once, before the file is written.
    void ReplaceInBase(const std::string& from, const std::string& to) const
    {
        std::string base = Read("Base.ini");
        const std::size_t at = base.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        base.replace(at, from.size(), to);
        Write("Base.ini", base);
    }
    // The journal folder is read through the same control API the dialog's transfer uses, so the
    // test compares it with the expected path under the root.
    static std::string JournalFolder()
    {
        std::string folder;
        CJexCtrlApi().GetActFolPath(DEFBS_ENV_FOLDER_EJ, folder);
        return folder;
    }
    // The profile path is built for the empty branch name. Commands must carry it after -d.
    static std::string ProfilePath()
    {
        std::string path;
        CCutilProfile(std::string()).MakeECRInfoPath("", path);
        return path;
    }
    // Reads one ECR record from the stored profile by number. If the read fails, the check fails
    // and the default record is returned.
    static EcrRecord StoredEcr(int number)
    {
        EcrRecord record;
        EXPECT_TRUE(CCutilProfile(std::string()).GetBrnOneCnctInfo("", number, record));
        return record;
    }
    // The list path the command starts with, up to the first option.
    static std::string ListPathOf(const std::string& command) { return command.substr(0, command.find(" -l")); }

    std::filesystem::path Root() const { return std::filesystem::path(m_dir.path()); }
    // FakeNetlink writes the calls it records here, under the copied installation.
    std::filesystem::path Calls() const { return Root() / "calls"; }
};

TEST_F(RcvSelScreenTest, OpensWithItsTextsAndTheBranchsEcrsInUse)
{
    CJex_DlgRcvSel dialog;
    // No line is set, so Online is checked and both lists stay disabled with nothing selected.
    dialog.functions = 0x7;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Receive");
    EXPECT_EQ(Radio(dialog, "radioOnline")->text(), "Online(&O)");
    EXPECT_EQ(Radio(dialog, "radioInline")->text(), "Inline(&I):");
    EXPECT_EQ(Radio(dialog, "radioFtp")->text(), "FTP(&F):");
    EXPECT_EQ(Label(dialog, "labelInlEcr"), "ECR(&J)");
    EXPECT_EQ(Label(dialog, "labelFtpEcr"), "ECR(&G)");
    EXPECT_EQ(Label(dialog, "labelInlIp"), "IP Address:");
    EXPECT_EQ(Label(dialog, "labelFtpIp"), "IP Address: ");
    EXPECT_EQ(Label(dialog, "labelFtpLogin"), "Login Name: ");
    EXPECT_EQ(Find<QPushButton>(dialog, "buttonRcvselOk")->text(), "OK");
    EXPECT_EQ(Find<QPushButton>(dialog, "buttonCancel")->text(), "Cancel");

    for (const char* name : {"comboInlEcr", "comboFtpEcr"}) {
        QComboBox* combo = Combo(dialog, name);
        // ECRs 1 to 3 are in use and ECR 4 is not, so both lists hold the same three names.
        ASSERT_EQ(combo->count(), 3) << name;  // ECR 4 is off
        EXPECT_EQ(combo->itemText(0), "Till 1");
        EXPECT_EQ(combo->itemText(1), "Till 2");
        EXPECT_EQ(combo->itemText(2), "Kiosk");
        EXPECT_EQ(combo->currentIndex(), -1) << name;
        EXPECT_FALSE(combo->isEnabled()) << name;
    }
    EXPECT_TRUE(Radio(dialog, "radioOnline")->isChecked());
}

TEST_F(RcvSelScreenTest, OnlineOnlyLeavesBothListsDisabled)
{
    CJex_DlgRcvSel dialog;
    dialog.functions = 0x1;
    dialog.line = 4;
    dialog.show();
    EXPECT_TRUE(Radio(dialog, "radioOnline")->isEnabled());
    EXPECT_TRUE(Radio(dialog, "radioOnline")->isChecked());
    for (const char* name : {"radioInline", "radioFtp"}) {
        EXPECT_FALSE(Radio(dialog, name)->isEnabled()) << name;
        EXPECT_FALSE(Radio(dialog, name)->isChecked()) << name;
    }
    EXPECT_FALSE(Combo(dialog, "comboInlEcr")->isEnabled());
    EXPECT_FALSE(Combo(dialog, "comboFtpEcr")->isEnabled());
}

TEST_F(RcvSelScreenTest, InlinePreferredShowsTheFirstEcrWhateverTheTerminal)
{
    FakeNetlink fake(Calls(), "0");
    CJex_DlgRcvSel dialog;
    dialog.functions = 0x7;
    dialog.line = 2;
    dialog.terminal = 3;
    dialog.AddFile(58);
    dialog.show();
    QComboBox* inl = Combo(dialog, "comboInlEcr");
    EXPECT_TRUE(Radio(dialog, "radioInline")->isChecked());
    EXPECT_TRUE(inl->isEnabled());
    EXPECT_EQ(inl->currentIndex(), 0);
    EXPECT_EQ(inl->currentText(), "Till 1");
    // The label shows the selected ECR's stored IP address after the fixed text.
    EXPECT_EQ(Label(dialog, "labelInlIp"), "IP Address: 192.168.10.11");
    EXPECT_FALSE(Combo(dialog, "comboFtpEcr")->isEnabled());

    ClickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const std::vector<FakeNetlinkCall> calls = fake.Calls();
    ASSERT_EQ(calls.size(), 1u);
    // Inline sends -li, the profile path after -d, the chosen ECR after -t, then -i.
    EXPECT_EQ(calls[0].command, ListPathOf(calls[0].command) + " -li -d" + ProfilePath() + " -t1 -i");
    EXPECT_EQ(dialog.line, 2);
    // On success the terminal handed back becomes the ECR actually used: 1, not the 3 passed in.
    EXPECT_EQ(dialog.terminal, 1);
    EcrRecord term;
    dialog.GetTerm(term);
    EXPECT_EQ(term, StoredEcr(1));
}

TEST_F(RcvSelScreenTest, OnlineReceivesFile58IntoTheJournalFolder)
{
    FakeNetlink fake(Calls(), "0");
    CJex_DlgRcvSel dialog;
    dialog.branchName = kBranch;
    dialog.functions = 0x7;
    dialog.line = 1;
    dialog.terminal = 3;
    dialog.AddFile(58);
    // The driver clicks OK inside the modal loop, and DoModal returns 1 once the dialog is
    // accepted.
    CModalDriver driver([](QWidget* modal) {
        ClickOk(*modal);
        return true;
    });
    EXPECT_EQ(dialog.DoModal(), 1);

    const std::vector<FakeNetlinkCall> calls = fake.Calls();
    ASSERT_EQ(calls.size(), 1u);
    const std::string folder = JournalFolder();
    EXPECT_EQ(std::filesystem::path(folder), Root() / "Data/ECR_Def/Eastgate/EJ");
    // Each file becomes one list line: "Z", the number zero-padded to four digits, and the journal
    // path of FILEnnnnP.DAT. The closing file 0 is not written.
    EXPECT_EQ(calls[0].list, "Z,0058," + folder + "/FILE0058P.DAT\n");
    const std::string list = ListPathOf(calls[0].command);
    EXPECT_NE(list.find("_$C6_"), std::string::npos) << list;
    // Online sends -lo and -i with no -t, since it needs no ECR.
    EXPECT_EQ(calls[0].command, list + " -lo -d" + ProfilePath() + " -i");
    EXPECT_FALSE(std::filesystem::exists(list)) << "the list file is removed after the call";

    // ECR 3, chosen from the terminal, stays chosen on Online and is handed back.
    EXPECT_EQ(dialog.line, 1);
    // ECR 3 is in use, so the terminal matches it even though Online never shows a list.
    EXPECT_EQ(dialog.terminal, 3);
    EcrRecord term;
    dialog.GetTerm(term);
    EXPECT_EQ(term, StoredEcr(3));
    EXPECT_EQ(term.ecrName, "Kiosk");
    EXPECT_EQ(term.password, "k10sk");
}

// Terminal 4 names an ECR that is off, so nothing is chosen. GetTerm then leaves the record as it
// was, while Online still succeeds.
TEST_F(RcvSelScreenTest, AnEcrThatIsOffIsNotChosenFromTheTerminal)
{
    FakeNetlink fake(Calls(), "0");
    CJex_DlgRcvSel dialog;
    dialog.functions = 0x1;
    dialog.terminal = 4;
    dialog.show();
    ClickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EcrRecord term = Ecr(77, "untouched");
    dialog.GetTerm(term);
    EXPECT_EQ(term, Ecr(77, "untouched"));
}

TEST_F(RcvSelScreenTest, FtpToEcr12ChosenInItsList)
{
    // The count is raised to 12 and only ECR 12's record is stored. ECRs 1 to 3 still appear, as
    // the count below shows.
    ReplaceInBase("DEF_IPCNCTMAXCNT=4", "DEF_IPCNCTMAXCNT=12");
    const EcrRecord ecr12{12, 1, "Back office", "10.1.2.12", 2121, "ej12", "s3cret"};
    ASSERT_TRUE(CCutilProfile(std::string()).SetBrnCnctInfo("", {ecr12}));

    FakeNetlink fake(Calls(), "0");
    CJex_DlgRcvSel dialog;
    dialog.branchName = kBranch;
    dialog.functions = 0x7;
    dialog.line = 4;
    dialog.terminal = 12;
    dialog.AddFile(58);
    dialog.show();
    QComboBox* ftp = Combo(dialog, "comboFtpEcr");
    ASSERT_TRUE(Radio(dialog, "radioFtp")->isChecked());
    ASSERT_TRUE(ftp->isEnabled());
    // ECRs 5 to 11 have no record of their own: in use, named by their number.
    ASSERT_EQ(ftp->count(), 11);
    EXPECT_EQ(ftp->itemText(3), "5");
    EXPECT_EQ(ftp->currentText(), "Till 1");  // the first entry, not the terminal's ECR
    EXPECT_EQ(Label(dialog, "labelFtpLogin"), "Login Name: ecrftp");

    ftp->setFocus();
    // End moves to the last entry. The IP and login labels follow the selection.
    QTest::keyClick(ftp, Qt::Key_End);
    EXPECT_EQ(ftp->currentText(), "Back office");
    EXPECT_EQ(Label(dialog, "labelFtpIp"), "IP Address: 10.1.2.12");
    EXPECT_EQ(Label(dialog, "labelFtpLogin"), "Login Name: ej12");

    ClickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const std::vector<FakeNetlinkCall> calls = fake.Calls();
    ASSERT_EQ(calls.size(), 1u);
    const std::string list = ListPathOf(calls[0].command);
    // FTP sends -lf, the profile after -d, -t with the ECR number, -n with the record's login and
    // -p with its password.
    EXPECT_EQ(calls[0].command, list + " -lf -d" + ProfilePath() + " -t12 -nej12 -ps3cret");
    EXPECT_EQ(dialog.line, 4);
    EXPECT_EQ(dialog.terminal, 12);
    EcrRecord term;
    dialog.GetTerm(term);
    // The handed-back record is the stored one, port included.
    EXPECT_EQ(term, ecr12);
}

TEST_F(RcvSelScreenTest, AJournalFolderWithBlanksReachesTheLibraryUnquoted)
{
    // The journal folder name now contains a blank.
    ReplaceInBase("FOLDER_EJ=EJ", "FOLDER_EJ=Journal Files");
    FakeNetlink fake(Calls(), "0");
    CJex_DlgRcvSel dialog;
    dialog.functions = 0x1;
    dialog.AddFile(58);
    dialog.AddFile(59);
    dialog.show();
    ClickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const std::vector<FakeNetlinkCall> calls = fake.Calls();
    ASSERT_EQ(calls.size(), 1u);
    const std::string folder = (Root() / "Data/ECR_Def/Eastgate/Journal Files").string();
    // The list keeps the files in the order they were added. The path with the blank is written as
    // it is, with no quotes.
    EXPECT_EQ(calls[0].list, "Z,0058," + folder + "/FILE0058P.DAT\nZ,0059," + folder + "/FILE0059P.DAT\n");
}

// The three cases cover a library that reports failure, a library path that cannot be loaded, and
// a library without the expected entry. Each retry must then succeed on the same dialog.
TEST_F(RcvSelScreenTest, AFailedReceiveLeavesTheDialogOpenForAnotherAttempt)
{
    struct Case {
        const char* name;
        std::string library;  // empty: a path that does not exist
        QStringList boxes;
        QString detail;  // under "Communication error.": the library's reason
    };
    const Case cases[] = {
        {"library reports failure", JEX_FAKE_NETLINK, {"Communication error."},
         "not received: /j/FILE0058P.DAT: file not found"},
        {"library not loaded", "", {"Netlink.DLL loading failed.", "Communication error."}, ""},
        {"entry missing", JEX_FAKE_NETLINK_NOENTRY, {"InitNETLINK No Entry", "Communication error."}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the calls left by the previous case, so each case reads only its own.
        std::filesystem::remove_all(Calls());
        FakeNetlink fake(Calls(), "6",
                         c.library.empty() ? (Root() / "no such library.so").string() : c.library);
        fake.SetMessage("not received: /j/FILE0058P.DAT: file not found");
        CJexMsgBoxRecorder boxes;
        CJex_DlgRcvSel dialog;
        // Inline is offered and preferred, so entry 0, ECR 1, is selected at start. That is why
        // terminal 1 is handed back below.
        dialog.functions = 0x3;
        dialog.line = 2;
        dialog.AddFile(58);
        dialog.show();
        ClickOk(dialog);
        // A library that cannot be loaded, and a missing entry, each add their own box before the
        // common error box. Only a reported failure carries the library's message as detail.
        EXPECT_EQ(boxes.Texts(), c.boxes);
        ASSERT_FALSE(boxes.Boxes().empty());
        EXPECT_EQ(boxes.Boxes().back().kind, JexMsgKind::Error);
        EXPECT_EQ(boxes.Boxes().back().detail, c.detail);
        EXPECT_TRUE(dialog.isVisible());
        // The attempt is what the caller reads back, failed or not.
        EXPECT_EQ(dialog.line, 2);
        EXPECT_EQ(dialog.terminal, 1);

        // The library path is set on the class, so it affects every later transfer, including this
        // retry.
        CEcrTransfer::SetLibraryPath(JEX_FAKE_NETLINK);
        fake.SetResults("0");
        ClickOk(dialog);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.isVisible());
        // A successful retry shows no further boxes.
        EXPECT_EQ(boxes.Texts().size(), c.boxes.size());
    }
}

// All four records are rewritten with their in-use flag cleared. They still exist, but none of
// them is in use.
TEST_F(RcvSelScreenTest, ANetworkLineWithoutAnyEcrInUseStartsNothing)
{
    CnctList off;
    for (std::uint16_t n = 1; n <= 4; ++n) {
        EcrRecord record = StoredEcr(n);
        record.inUse = 0;
        off.push_back(record);
    }
    ASSERT_TRUE(CCutilProfile(std::string()).SetBrnCnctInfo("", off));

    struct Case {
        std::int32_t functions;
        std::int32_t line;
        const char* checked;
    };
    const Case cases[] = {{0x7, 4, "radioFtp"}, {0x6, 0, "radioInline"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checked);
        FakeNetlink fake(Calls(), "0");
        CJexMsgBoxRecorder boxes;
        CJex_DlgRcvSel dialog;
        dialog.functions = c.functions;
        dialog.line = c.line;
        dialog.AddFile(58);
        dialog.show();
        ASSERT_TRUE(Radio(dialog, c.checked)->isChecked());
        EXPECT_EQ(Combo(dialog, "comboInlEcr")->count(), 0);
        ClickOk(dialog);
        EXPECT_EQ(boxes.Texts(), QStringList{"Not Select Term"});
        EXPECT_TRUE(fake.Calls().empty());
        EXPECT_TRUE(dialog.isVisible());
        // On a refusal the line stays as passed in, and the terminal is reported as -1 because
        // nothing was chosen.
        EXPECT_EQ(dialog.line, c.line);
        EXPECT_EQ(dialog.terminal, -1);
    }
}

// With no line offered, no radio button can be checked.
TEST_F(RcvSelScreenTest, NoLineCheckedReportsTheUnknownResult)
{
    FakeNetlink fake(Calls(), "0");
    CJexMsgBoxRecorder boxes;
    CJex_DlgRcvSel dialog;
    dialog.functions = 0;
    dialog.AddFile(58);
    dialog.show();
    for (const char* name : {"radioOnline", "radioInline", "radioFtp"})
        EXPECT_FALSE(Radio(dialog, name)->isEnabled()) << name;
    ClickOk(dialog);
    // These are the same two boxes that ResultMessages gives for 0x8000, and no transfer is
    // attempted.
    EXPECT_EQ(boxes.Texts(), (QStringList{"UnKnown Error value=32768", "Communication error."}));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].kind, JexMsgKind::Error);
    EXPECT_TRUE(fake.Calls().empty());
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(RcvSelScreenTest, RadioButtonsSwitchTheListsAndChooseTheirFirstEcr)
{
    CJex_DlgRcvSel dialog;
    dialog.functions = 0x7;
    dialog.show();
    QComboBox* inl = Combo(dialog, "comboInlEcr");
    QComboBox* ftp = Combo(dialog, "comboFtpEcr");

    // Checking FTP enables only its list and selects its entry 0, ECR 1.
    QTest::mouseClick(Radio(dialog, "radioFtp"), Qt::LeftButton);
    EXPECT_TRUE(ftp->isEnabled());
    EXPECT_FALSE(inl->isEnabled());
    EXPECT_EQ(ftp->currentIndex(), 0);
    EXPECT_EQ(Label(dialog, "labelFtpIp"), "IP Address: 192.168.10.11");

    QTest::mouseClick(Radio(dialog, "radioInline"), Qt::LeftButton);
    EXPECT_TRUE(inl->isEnabled());
    EXPECT_FALSE(ftp->isEnabled());
    inl->setFocus();
    // Two Down presses move Inline's selection from entry 0 to entry 2, Kiosk, and its IP address
    // replaces ECR 1's.
    QTest::keyClick(inl, Qt::Key_Down);
    QTest::keyClick(inl, Qt::Key_Down);
    EXPECT_EQ(inl->currentText(), "Kiosk");
    EXPECT_EQ(Label(dialog, "labelInlIp"), "IP Address: 192.168.10.13");

    QTest::mouseClick(Radio(dialog, "radioOnline"), Qt::LeftButton);
    EXPECT_FALSE(inl->isEnabled());
    EXPECT_FALSE(ftp->isEnabled());
    EcrRecord term;
    dialog.GetTerm(term);
    // Switching to Online disables both lists but keeps the last choice, ECR 3.
    EXPECT_EQ(term.ecrNo, 3);
}

TEST_F(RcvSelScreenTest, EnterDoesNothingAndCancelEndsWithoutAReceive)
{
    FakeNetlink fake(Calls(), "0");
    CJex_DlgRcvSel dialog;
    dialog.functions = 0x1;
    dialog.AddFile(58);
    // Return on the focused OK button and Enter on the dialog must both leave it open. Only the
    // Cancel click closes it.
    CModalDriver driver([](QWidget* modal) {
        auto* ok = modal->findChild<QPushButton*>("buttonRcvselOk");
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Return);
        QTest::keyClick(modal, Qt::Key_Enter);
        EXPECT_TRUE(modal->isVisible());
        QTest::mouseClick(modal->findChild<QPushButton*>("buttonCancel"), Qt::LeftButton);
        return true;
    });
    EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
    EXPECT_TRUE(fake.Calls().empty());
    // After Cancel the line reads 0, and no transfer was attempted.
    EXPECT_EQ(dialog.line, 0);
}

} // namespace
