/*
 * Holds three small dialogs. CPgmFileDlg lists the ECR's viewable, numbered files, shows the title
 * and comment of the one selected, and accepts only a name that matches a listed file, ignoring
 * case. CPgmRangePasteDlg takes a first and a last record number and accepts only if both parse as
 * whole numbers from 1 to the record count. CPgmSearchDlg takes a search text up to the field's
 * width and records whether Up or Down closed it.
 */
#include "CPgmDialogs.h"

#include "CPgmNumEdit.h"

#include "CCutilProfile.h"
#include "CJexMsgBox.h"
#include "JexDisplayText.h"
#include "JexFunc.h"
#include "PgmStartup.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>

namespace {

// Compares byte by byte, ignoring case. The unsigned char cast keeps toupper defined for bytes
// above 127.
bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

}  // namespace

CPgmFileDlg::CPgmFileDlg(const std::vector<_ECRFile_Information>& files, std::string programFolder, QWidget* parent)
    : QDialog(parent), m_folder(std::move(programFolder))
{
    setObjectName("CPgmFileDlg");
    setWindowTitle(tr("File Title"));
    // Files barred from viewing, and those with number 0, never reach the list or the name check
    // in OnOK.
    for (const _ECRFile_Information& file : files)
        if (!(file.denyFlags & ECRFILE_DENY_VIEW) && file.fileNo != 0)
            m_files.push_back(file);

    m_titlePane = new QLabel(this);
    m_titlePane->setObjectName("titlePane");
    m_titlePane->setAutoFillBackground(true);
    QPalette white = m_titlePane->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    m_titlePane->setPalette(white);
    m_titlePane->setFrameShape(QFrame::Panel);
    m_titlePane->setFrameShadow(QFrame::Sunken);
    m_titlePane->setMinimumHeight(m_titlePane->fontMetrics().height() + 8);
    // The name edit starts with a pattern, which matches no listed file, so OK does nothing until
    // a real name is typed or picked.
    m_editName = new QLineEdit("FILE???P.*", this);
    m_editName->setObjectName("editName");
    m_listFile = new QListWidget(this);
    m_listFile->setObjectName("listFile");
    m_listFile->setSortingEnabled(true);
    for (const _ECRFile_Information& file : m_files)
        m_listFile->addItem(JexToDisplay(file.fileName));
    // No item is current at first, so the title and comment stay empty until the operator picks a
    // file.
    m_listFile->setCurrentRow(-1);
    m_listFile->clearSelection();
    m_editComment = new QPlainTextEdit(this);
    m_editComment->setObjectName("editComment");
    m_editComment->setMaximumHeight(m_editComment->fontMetrics().height() * 4);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_titlePane);
    layout->addWidget(new QLabel(tr("File Name:"), this));
    layout->addWidget(m_editName);
    layout->addWidget(m_listFile, 1);
    layout->addWidget(new QLabel(tr("File Comment:"), this));
    layout->addWidget(m_editComment);
    layout->addWidget(buttons);
    resize(360, 420);

    connect(m_listFile, &QListWidget::itemSelectionChanged, this, &CPgmFileDlg::OnLbnSelchangeListFile);
    connect(m_listFile, &QListWidget::itemDoubleClicked, this, &CPgmFileDlg::OnLbnDblclkListFile);
    connect(m_editComment, &QPlainTextEdit::textChanged, this, &CPgmFileDlg::OnEnChangeEditComment);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPgmFileDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Runs on every selection change. A deselection leaves the fields as they were. The title comes
// from the profile, and the comment is read from the file in the program folder using the screen
// type the profile gives for that name.
void CPgmFileDlg::OnLbnSelchangeListFile()
{
    const QListWidgetItem* item = m_listFile->currentItem();
    if (item == nullptr || !item->isSelected())
        return;
    const std::string name = JexFromDisplay(item->text());
    m_editName->setText(item->text());
    std::string title;
    CCutilProfile().GetPGMFileTitle(name, title);
    m_titlePane->setText(JexToDisplay(title));
    const std::string path = m_folder + "/" + name;
    std::string comment;
    comment = PgmFileComment(path, CCutilProfile().GetScreenType(name));
    m_editComment->setPlainText(JexToDisplay(comment));
}

// A double click acts as OK with the clicked name already in the edit.
void CPgmFileDlg::OnLbnDblclkListFile(QListWidgetItem*) { OnOK(); }

// Quotes are removed, line breaks become spaces, and the text is cut to kCommentLimit UTF-16
// units. It is written back with signals blocked only when something changed.
void CPgmFileDlg::OnEnChangeEditComment()
{
    // A comment is one line of at most 124 characters, without the quote that would end it.
    const QString text = m_editComment->toPlainText();
    QString cleaned = text;
    cleaned.remove('"').replace('\n', ' ').replace('\r', ' ');
    cleaned.truncate(kCommentLimit);
    if (cleaned != text) {
        const QSignalBlocker block(m_editComment);
        m_editComment->setPlainText(cleaned);
        m_editComment->moveCursor(QTextCursor::End);
    }
}

// The typed name must match a listed file, ignoring case, or the dialog silently stays open. The
// name kept is the list's spelling, so typing "file001p.dat" for a listed "FILE001P.DAT" yields
// "FILE001P.DAT".
void CPgmFileDlg::OnOK()
{
    const std::string typed = JexFromDisplay(m_editName->text());
    const auto it = std::find_if(m_files.begin(), m_files.end(),
                                 [&](const _ECRFile_Information& file) { return EqualNoCase(file.fileName, typed); });
    if (it == m_files.end())
        return;
    m_fileName = it->fileName;
    m_comment = JexFromDisplay(m_editComment->toPlainText());
    accept();
}

// ---------------------------------------------------------------------------------------------

CPgmRangePasteDlg::CPgmRangePasteDlg(std::size_t current, std::size_t count, QWidget* parent)
    : QDialog(parent), m_count(count)
{
    setObjectName("CPgmRangePasteDlg");
    setWindowTitle(tr("Range Paste"));
    // Number edits with spin buttons; what is typed is checked by Paste.
    const auto spin = [&](const char* name) {
        // The spin range runs from 1 to the record count, capped at UINT32_MAX. The spin's object
        // name is the edit's name with "edit" replaced by "spin", e.g. "spinStart".
        auto* edit = new CPgmNumEdit(1, static_cast<std::uint32_t>(std::min<std::size_t>(count, UINT32_MAX)), 1, 0,
                                     this);
        edit->setObjectName(QString(name).replace("edit", "spin"));
        edit->Edit()->setObjectName(name);
        edit->SetText(QString::number(current));
        return edit;
    };
    m_spinStart = spin("editStart");
    m_spinEnd = spin("editEnd");
    m_editStart = m_spinStart->Edit();
    m_editEnd = m_spinEnd->Edit();
    auto* form = new QFormLayout;
    form->addRow(tr("Start"), m_spinStart);
    form->addRow(tr("End"), m_spinEnd);
    auto* paste = new QPushButton(tr("Paste"), this);
    paste->setObjectName("buttonPaste");
    paste->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(paste);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(paste, &QPushButton::clicked, this, &CPgmRangePasteDlg::OnBnClickedPaste);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Checks Start, then End. Each must be a whole decimal number with nothing after it, from 1 to
// m_count. With 50 records, "0", "51" and "12a" all fail. The first failing edit beeps, takes
// focus and has its text selected, and the dialog stays open.
void CPgmRangePasteDlg::OnBnClickedPaste()
{
    std::size_t values[2] = {0, 0};
    QLineEdit* edits[2] = {m_editStart, m_editEnd};
    for (int i = 0; i < 2; ++i) {
        const std::string text = edits[i]->text().trimmed().toStdString();
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), values[i]);
        if (ec != std::errc() || end != text.data() + text.size() || values[i] < 1 || values[i] > m_count) {
            CJexMsgBox::Beep();
            edits[i]->setFocus();
            edits[i]->selectAll();
            return;
        }
    }
    m_first = values[0];
    m_last = values[1];
    accept();
}

// ---------------------------------------------------------------------------------------------

CPgmSearchDlg::CPgmSearchDlg(const QString& fieldTitle, const QString& text, int width, QWidget* parent)
    : QDialog(parent)
{
    setObjectName("CPgmSearchDlg");
    setWindowTitle(tr("Search"));
    auto* title = new QLabel(fieldTitle, this);
    title->setObjectName("fieldTitle");
    m_editText = new QLineEdit(text, this);
    m_editText->setObjectName("editText");
    // A width of 0 or less still allows one character.
    m_editText->setMaxLength(std::max(1, width));
    // Selected so that typing replaces the previous search text.
    m_editText->selectAll();
    auto* up = new QPushButton(tr("UP"), this);
    up->setObjectName("buttonUp");
    auto* down = new QPushButton(tr("DOWN"), this);
    down->setObjectName("buttonDown");
    down->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(up);
    buttons->addWidget(down);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_editText);
    layout->addLayout(buttons);
    // Up and Down both accept, differing only in m_up. Cancel rejects and leaves m_up as it was.
    connect(up, &QPushButton::clicked, this, [this] {
        m_up = true;
        accept();
    });
    connect(down, &QPushButton::clicked, this, [this] {
        m_up = false;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString CPgmSearchDlg::Text() const { return m_editText->text(); }
