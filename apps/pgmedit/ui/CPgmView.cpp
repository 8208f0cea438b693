/*
 * The record view shows the file number and title above the grid and carries out the Edit commands
 * through the grid's commands, the clipboard and the document. Dialog answers come through three
 * replaceable askers, so the commands never show a dialog directly. Edits made through dialogs or
 * commands end with Changed, which repaints the grid and tells the frame that the modified state
 * may have changed. Header clicks and bit-cell double-clicks open field dialogs either alone or as
 * a walk, and the walk keeps one dialog position so that each of its dialogs opens where the
 * previous one was.
 */
#include "CPgmView.h"

#include "CJexMsgBox.h"
#include "CPgmDialogs.h"
#include "CPgmFieldDlgs.h"
#include "CTxtDoc.h"
#include "JexDisplayText.h"
#include "PgmStartup.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QVBoxLayout>

CPgmView::CPgmView(CTxtDoc& doc, QWidget* parent) : QWidget(parent), m_doc(doc)
{
    setObjectName("pgmView");
    m_title = new QLabel(this);
    m_title->setObjectName("titleLine");
    m_title->setMargin(4);
    m_grid = new CTxtView(doc, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_title);
    layout->addWidget(m_grid, 1);

    // The file number is the three digits after "FILE" in the file's name.
    const std::string name = doc.GetFileName();
    // A name shorter than seven characters gives an empty number in the title.
    const std::string number = name.size() >= 7 ? name.substr(4, 3) : std::string();
    std::string title;
    doc.Profile().GetPGMFileTitle(name, title);
    m_title->setText(JexToDisplay(number) + "   " + JexToDisplay(title));

    // The default askers run the modal dialogs; a rejected dialog yields nothing, which every
    // caller takes as cancel.
    m_askRange = [](QWidget* owner, std::size_t current, std::size_t count) -> std::optional<RangeAnswer> {
        CPgmRangePasteDlg dialog(current, count, owner);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return RangeAnswer{dialog.First(), dialog.Last()};
    };
    m_askSearch = [](QWidget* owner, const QString& title, const std::string& text,
                     int width) -> std::optional<SearchAnswer> {
        CPgmSearchDlg dialog(title, JexToDisplay(text), width, owner);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return SearchAnswer{JexFromDisplay(dialog.Text()), dialog.Up()};
    };

    m_askField = [this](QWidget* owner, std::optional<std::size_t> record, int field, PgmEdits::DlgMode mode,
                        const QString& info) {
        std::unique_ptr<CPgmFieldDlgBase> dialog;
        // The field's type picks the dialog: bit fields get the check-list dialog, every other
        // type the value dialog.
        if (m_doc.GetFieldType(field) == FIELD_CLASS_BIT)
            dialog = std::make_unique<CPgmBitDlg>(m_doc, record, field, mode, info, owner);
        else
            dialog = std::make_unique<CPgmValueDlg>(m_doc, record, field, mode, info, owner);
        dialog->PlaceAt(m_lastDialogPos);
        const bool done = dialog->exec() == QDialog::Accepted;
        // The position is kept even after a rejected dialog; a rejected dialog counts as Cancel
        // whatever its Result holds.
        m_lastDialogPos = dialog->pos();
        return done ? dialog->Result() : PgmEdits::DlgResult::Cancel;
    };

    connect(m_grid, &CTxtView::BitFieldDoubleClicked, this, &CPgmView::OnBitFieldDoubleClicked);
    connect(m_grid, &CTxtView::RowHeaderClicked, this, &CPgmView::OnRowHeaderClicked);
    connect(m_grid, &CTxtView::ColumnHeaderClicked, this, &CPgmView::OnColumnHeaderClicked);
    connect(m_grid, &CTxtView::OverwriteChanged, this, &CPgmView::OverwriteChanged);
    connect(m_grid, &CTxtView::CurrentChanged, this, &CPgmView::ModifiedChanged);
    connect(m_grid, &CTxtView::CopyFieldRequested, this, &CPgmView::OnCopyField);
    connect(m_grid, &CTxtView::CopyRecordRequested, this, &CPgmView::OnCopyRecord);
    connect(m_grid, &CTxtView::FindInSelection, this, &CPgmView::OnEditFind);
    setFocusProxy(m_grid);
}

void CPgmView::SetFontFace(const QString& face)
{
    m_face = face;
    // Re-applies the current size so that a new face takes effect at once.
    SetFontSize(m_fontSize);
}

void CPgmView::SetFontSize(int tenths)
{
    m_fontSize = tenths;
    QFont font(m_face);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // Sizes are in tenths of a point, so 120 gives a 12-point font.
    font.setPointSizeF(tenths / 10.0);
    m_grid->SetEditorFont(font);
}

void CPgmView::OnEditZoom() { SetFontSize(PgmZoomToggle(m_fontSize)); }

void CPgmView::Tell(const std::string& text)
{
    CJexMsgBox::Beep();
    CJexMsgBox::Warning(this, QString::fromStdString(text));
}

void CPgmView::Changed()
{
    m_grid->viewport()->update();
    // The frame listens to this to enable or disable Save.
    emit ModifiedChanged();
}

void CPgmView::PutOnClipboard(const PgmRules::ClipBlock& block)
{
    auto* data = new QMimeData;
    const std::string bytes = PgmRules::EncodeClip(block);
    data->setData(kClipMime, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // Besides the encoded block, the clipboard holds the plain text for other applications.
    data->setText(JexToDisplay(block.text));
    QApplication::clipboard()->setMimeData(data);
}

std::optional<PgmRules::ClipBlock> CPgmView::FromClipboard() const
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // Only data of the editor's own type is read; DecodeClip may still refuse what it finds.
    if (data == nullptr || !data->hasFormat(kClipMime))
        return std::nullopt;
    const QByteArray bytes = data->data(kClipMime);
    return PgmRules::DecodeClip(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void CPgmView::OnEditCopy()
{
    CPgmEditBox* edit = m_grid->EditBox();
    if (edit == nullptr) {
        // With no open edit box, the grid's commands copy the whole current field.
        PutOnClipboard(m_grid->Commands().CopyField());
        return;
    }
    const QString text = edit->hasSelectedText() ? edit->selectedText() : edit->text();
    const int start = edit->hasSelectedText() ? edit->selectionStart() : 0;
    // The offset is the document length of the text before the selection, counted after converting
    // back from display text, so a character that takes several bytes counts as several.
    PutOnClipboard(PgmRules::ClipBlock{m_doc.GetFieldNumber(m_grid->State().Field()),
                                       static_cast<std::int32_t>(JexFromDisplay(edit->text().left(start)).size()),
                                       PgmRules::kClipField, JexFromDisplay(text)});
}

void CPgmView::OnEditCut()
{
    if (CPgmEditBox* edit = m_grid->EditBox()) {
        OnEditCopy();
        // With no selection the whole text is copied but nothing is deleted.
        if (edit->hasSelectedText())
            edit->del();
        return;
    }
    PgmRules::ClipBlock block;
    // Cut returns a reason when it refuses, and the operator is told it; otherwise it has filled
    // the block.
    if (const auto refused = m_grid->Commands().Cut(block)) {
        Tell(*refused);
        return;
    }
    PutOnClipboard(block);
    Changed();
}

void CPgmView::OnCopyField() { OnEditCopy(); }

void CPgmView::OnCopyRecord()
{
    // Ending the edit first lets the copied record include what was typed.
    m_grid->EndEdit();
    PutOnClipboard(m_grid->Commands().CopyRecord());
    m_grid->viewport()->update();
}

void CPgmView::OnEditPaste() { Paste(false); }

void CPgmView::OnEditRangePaste() { Paste(true); }

void CPgmView::Paste(bool range)
{
    const auto block = FromClipboard();
    // Nothing happens when the clipboard holds no editor block or the document has no records.
    if (!block || m_doc.GetRecordCount() == 0)
        return;
    CPgmCommands& commands = m_grid->Commands();
    // The range dialog gets the current record counted from 1.
    const std::size_t current = m_grid->State().Record() + 1;
    if (block->IsRecord()) {
        std::vector<std::string> values;
        // A record block is checked before the open edit is ended and before the range is asked,
        // so a refused paste leaves the edit box open.
        if (const auto refused = commands.CheckRecordPaste(*block, values)) {
            Tell(*refused);
            return;
        }
        m_grid->EndEdit();
        const auto answer = m_askRange(this, current, m_doc.GetRecordCount());
        if (!answer)
            return;
        commands.PasteRecords(values, answer->first, answer->last);
        Changed();
        return;
    }
    if (const auto refused = commands.CheckFieldPaste(*block)) {
        Tell(*refused);
        return;
    }
    if (!range) {
        if (CPgmEditBox* edit = m_grid->EditBox()) {
            // A plain paste into an open edit box only inserts into the box; the document changes
            // when the edit ends, so Changed is not called.
            edit->insert(JexToDisplay(block->text));
            return;
        }
        commands.PasteField(*block, m_grid->State().Record());
        Changed();
        return;
    }
    m_grid->EndEdit();
    const auto answer = m_askRange(this, current, m_doc.GetRecordCount());
    if (!answer)
        return;
    commands.PasteFieldRange(*block, answer->first, answer->last);
    Changed();
}

void CPgmView::OnEditFind()
{
    // Find needs at least one record and one field.
    if (m_doc.GetRecordCount() == 0 || m_doc.GetFieldCount() == 0)
        return;
    const int field = m_grid->State().Field();
    const auto answer = m_askSearch(this, JexToDisplay(m_doc.GetFieldTitle(field)),
                                    m_grid->Commands().SearchText(), m_doc.GetFieldWidth(field));
    // The dialog opens filled with the commands' search text; a cancelled dialog or an empty
    // answer searches nothing.
    if (!answer || answer->text.empty())
        return;
    Search(answer->text, answer->up);
}

void CPgmView::OnEditFindNext()
{
    const std::string last = m_grid->Commands().LastSearch();
    // With no earlier search the toolbar's Find falls back to the dialog; otherwise it always
    // searches downwards.
    if (last.empty()) {
        OnEditFind();
        return;
    }
    Search(last, false);
}

void CPgmView::Search(const std::string& text, bool up)
{
    m_grid->EndEdit();
    // A failed search only beeps and leaves the current cell where it was.
    if (!m_grid->Commands().Find(text, up)) {
        CJexMsgBox::Beep();
        return;
    }
    const CPgmGridState& s = m_grid->State();
    // Find has moved the grid state to the match; setting the current cell shows it.
    m_grid->SetCurrentCell(s.Record(), s.Field(), s.Position());
}

QString CPgmView::RecordInfo(std::size_t record, int field, bool bitTitle) const
{
    // Only a bit field asked for with bit titles gets the bit file's static text title, and an
    // empty title falls back to the plain record information.
    if (!bitTitle || m_doc.GetFieldType(field) != FIELD_CLASS_BIT)
        return JexToDisplay(PgmEdits::RecordInfo(record));
    std::string title;
    m_doc.BitFields().GetStaticTextTitle(m_doc.GetFieldNumber(field),
                                         static_cast<int>(std::min<std::size_t>(record, INT32_MAX)), title);
    return JexToDisplay(title.empty() ? PgmEdits::RecordInfo(record) : title);
}

void CPgmView::OnBitFieldDoubleClicked(std::size_t record, int field)
{
    m_grid->EndEdit();
    if (!m_doc.IsFieldEditable(field)) {
        Tell(kPgmMsgNotEditable);
        return;
    }
    // A single dialog forgets the walk position and opens at its own first-start place.
    m_lastDialogPos.reset();
    m_grid->SetCurrentCell(record, field, 0);
    m_askField(this, record, field, PgmEdits::DlgMode::Single, JexToDisplay(PgmEdits::RecordInfo(record)));
    // Changed is called whatever the dialog's result.
    Changed();
}

void CPgmView::OnRowHeaderClicked(std::size_t record)
{
    m_grid->EndEdit();
    // A header of no record, or a document without fields, is ignored.
    if (record >= m_doc.GetRecordCount() || m_doc.GetFieldCount() == 0)
        return;
    RunWalk(PgmEdits::CWalk::Row(m_doc, record), true);
}

void CPgmView::OnColumnHeaderClicked(int field)
{
    m_grid->EndEdit();
    if (field < 0 || field >= m_doc.GetFieldCount() || m_doc.GetRecordCount() == 0)
        return;
    if (!m_doc.IsFieldEditable(field)) {
        Tell(kPgmMsgNotEditable);
        return;
    }
    // Only a bit field of a special bit file is walked record by record; every other field gets
    // one dialog with no record, which sets the field in all records.
    if (m_doc.GetFieldType(field) == FIELD_CLASS_BIT && m_doc.IsSpecialBitFile()) {
        RunWalk(PgmEdits::CWalk::Column(m_doc, field), true);
        return;
    }
    m_lastDialogPos.reset();
    m_askField(this, std::nullopt, field, PgmEdits::DlgMode::Single, QString());
    Changed();
}

void CPgmView::RunWalk(const PgmEdits::CWalk& walk, bool bitTitles)
{
    m_lastDialogPos.reset();
    // The index becomes nothing when the walk ends; moving forward from the last cell ends it too.
    std::optional<std::size_t> index = 0;
    bool back = false;
    while (index && *index < walk.Count()) {
        const PgmEdits::CWalk::Cell cell = walk.At(*index);
        if (!m_doc.IsFieldEditable(cell.field)) {
            // Passed over in the direction of travel; going back past the first, on forwards.
            Tell(kPgmMsgNotEditable);
            // Example: going back onto an uneditable cell 1 moves on to cell 0; if cell 0 is also
            // uneditable, travel turns forwards to cell 1 again.
            if (back && *index > 0) {
                --*index;
                continue;
            }
            back = false;
            index = *index + 1 < walk.Count() ? std::optional<std::size_t>(*index + 1) : std::nullopt;
            continue;
        }
        m_grid->SetCurrentCell(cell.record, cell.field, 0);
        const PgmEdits::DlgResult result =
            m_askField(this, cell.record, cell.field, walk.Mode(*index), RecordInfo(cell.record, cell.field, bitTitles));
        if (result == PgmEdits::DlgResult::Cancel) {
            // Cancel puts back what the walk had changed and stops it.
            walk.Restore(m_doc);
            break;
        }
        back = result == PgmEdits::DlgResult::Prev;
        // The walk decides the next index from the button pressed; Prev also sets the direction
        // used to skip uneditable cells.
        index = walk.After(*index, result);
    }
    // The grid is refreshed and Changed is called however the walk ended.
    m_grid->Refresh();
    Changed();
}
