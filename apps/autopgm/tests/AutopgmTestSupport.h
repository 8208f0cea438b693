/*
 * Test fixture for the auto program tool, built on the branch test installation. SetUp finds the
 * Eastgate branch folder and makes a program folder for the editor. Open builds the document and
 * the main window with a starter that records program starts instead of making them. The helpers
 * find icons by label, turn an icon into a viewport point, and drive Enter and drops the way an
 * operator would.
 */
#pragma once
// Helpers of the auto program tool's tests: the demo installation as the current folder, the
// tool's window over it with a recorded program start, and drops of file icons.

#include "BranchTestInstall.h"
#include "CAutopgmDoc.h"
#include "CAutopgmView.h"
#include "CBranchBar.h"
#include "CCtrlCmn.h"
#include "CCutilProfile.h"
#include "CMainFrame.h"
#include "JexScrTest.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

struct AutopgmStart {
    QString program;
    QStringList arguments;
};

class AutopgmTest : public BranchTestInstall {
protected:
    void SetUp() override
    {
        BranchTestInstall::SetUp();
        // The branch folder of "Eastgate" in the demo installation; the profile and program paths
        // below build on it.
        ASSERT_TRUE(CCutilProfile(std::string()).MakeBrnFolPath("Eastgate", m_branch));
        // The editor is looked for here instead of beside the test program.
        m_programFolder = (fs::path(m_dir.path()) / "bin").string();
        fs::create_directories(m_programFolder);
    }
    void TearDown() override
    {
        // The window goes before the document, because the window's destructor clears the
        // document's after-transfer hook.
        m_frame.reset();
        m_doc.reset();
        // Cleared so that a test which set the variable does not pass it on to the next one.
        unsetenv("JEX_NETLINK_INLINE_PORT");
        BranchTestInstall::TearDown();
    }

    // The tool as it starts, with program starts recorded instead of made.
    void Open(bool allFields = false)
    {
        m_doc = std::make_unique<CAutopgmDoc>(allFields, m_programFolder);
        m_doc->SetStarter([this](const QString& program, const QStringList& arguments) {
            m_starts.push_back({program, arguments});
            // Tests set m_startWorks to false to make a start fail and reach the warning path.
            return m_startWorks;
        });
        m_frame = std::make_unique<autopgm::CMainFrame>(m_doc.get());
        m_frame->ShowPlaced();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
    }

    // A path in the branch's PROGRAM folder; with no name, the folder itself.
    std::string Pgm(std::string_view name = {}) const { return (fs::path(m_branch) / "PROGRAM" / name).string(); }
    std::string ProfilePath() const { return m_branch + "/MZ4150.ini"; }
    void SetProfileValue(const char* section, const char* key, const std::string& value) const
    {
        ASSERT_TRUE(CCtrlCmn().SetIniFileString(ProfilePath(), section, key, value));
    }

    static CIcon* Find(CIconList& list, const std::string& label)
    {
        for (const auto& icon : list)
            if (icon->label == label)
                return icon.get();
        return nullptr;
    }
    static QStringList Labels(const CIconList& list)
    {
        QStringList labels;
        for (const auto& icon : list)
            labels << QString::fromStdString(icon->label);
        return labels;
    }
    static QPoint Centre(const CIconView* view, const CIcon& icon)
    {
        const IconRect& r = icon.iconRect;
        // Icon rectangles are in content coordinates, so subtracting the scroll offset gives the
        // viewport point: rect (10, 20, 50, 60) with ScrollY 15 gives (30, 25).
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2 - view->ScrollY());
    }
    // Enter on an icon of a view, as the operator does after clicking it.
    void EnterOn(CIconView* view, CIcon& icon)
    {
        view->setFocus();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, Centre(view, icon));
        // The click must select the icon, since Enter runs only the selection.
        ASSERT_EQ(view->selected, &icon);
        QTest::keyClick(view, Qt::Key_Return);
    }
    // Drags a file block over a command icon and drops it there; whether the copy was offered.
    bool DropOn(CIcon& command, const std::string& block)
    {
        CAutopgmView* view = m_frame->CommandView();
        QMimeData data;
        data.setData(QLatin1String(kAutopgmDragFormat), QByteArray(block.data(), qsizetype(block.size())));
        const QPoint at = Centre(view, command);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(view->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(view->viewport(), &move);
        // Whether the copy was offered is read from the move event, the last one before the drop.
        // The drop is sent either way, so tests can check that a refused drop runs nothing.
        const bool offered = move.isAccepted() && move.dropAction() == Qt::CopyAction;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(view->viewport(), &drop);
        return offered;
    }

    std::string m_branch;
    std::string m_programFolder;
    std::unique_ptr<CAutopgmDoc> m_doc;
    std::unique_ptr<autopgm::CMainFrame> m_frame;
    std::vector<AutopgmStart> m_starts;
    bool m_startWorks = true;
};
