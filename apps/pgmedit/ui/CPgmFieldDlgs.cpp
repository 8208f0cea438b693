/*
 * Holds the field dialogs of the record editor and their shared line edit. CPgmTypedEdit sends
 * keys to PgmTypeKey according to the field type and keeps an Insert-toggled overwrite mode. Bit
 * fields accept only caret movement, copy and select-all. CPgmFieldDlgBase reads the field's width
 * and type from the document, builds the info line and the OK/Prev/Next/Finish/Cancel row for the
 * dialog's mode, and on any button but Cancel calls the subclass's Store before accepting with the
 * result. CPgmBitDlg keeps a digit string and a check list in step, and CPgmValueDlg edits a
 * single typed value.
 */
#include "CPgmFieldDlgs.h"

#include "CJexMsgBox.h"
#include "CTxtDoc.h"
#include "JexDisplayText.h"
#include "PgmFieldTyping.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------------------------

CPgmTypedEdit::CPgmTypedEdit(int type, int width, const CLeadBytes& leads, QWidget* parent)
    : QLineEdit(parent), m_type(type), m_width(width), m_leads(leads)
{
    setObjectName("editValue");
    // Bit fields are changed only through the check list, so the context menu (with paste) and
    // input methods are turned off.
    if (type == FIELD_CLASS_BIT) {
        setContextMenuPolicy(Qt::PreventContextMenu);
        setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    if (type == FIELD_CLASS_PRICE)
        setAlignment(Qt::AlignRight);
}

// Insert toggles overwrite mode in every field type, and the mode is handed to PgmTypeKey with
// each key. For other types, PgmTypeKey returning true means it has dealt with the key; otherwise
// QLineEdit handles it.
void CPgmTypedEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Insert) {
        m_overwrite = !m_overwrite;
        return;
    }
    if (m_type == FIELD_CLASS_BIT) {
        // The digits follow the check list only; moving the caret is all the keys may do.
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            QLineEdit::keyPressEvent(event);
            return;
        default:
            // Copy and select-all pass through. Every other key, including typing and deleting, is
            // dropped.
            if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll))
                QLineEdit::keyPressEvent(event);
            return;
        }
    }
    if (PgmTypeKey(*this, event, {m_type, m_width, m_leads, m_overwrite}))
        return;
    QLineEdit::keyPressEvent(event);
}

void CPgmTypedEdit::mousePressEvent(QMouseEvent* event)
{
    // The right button does nothing on a bit field, matching the disabled context menu.
    if (m_type == FIELD_CLASS_BIT && event->button() == Qt::RightButton)
        return;
    QLineEdit::mousePressEvent(event);
}

void CPgmTypedEdit::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_type == FIELD_CLASS_BIT)
        return;
    QLineEdit::contextMenuEvent(event);
}

// ---------------------------------------------------------------------------------------------

CPgmFieldDlgBase::CPgmFieldDlgBase(CTxtDoc& doc, std::optional<std::size_t> record, int field,
                                   PgmEdits::DlgMode mode, const QString& prev, const QString& next,
                                   QWidget* parent)
    : QDialog(parent), m_doc(doc), m_record(record), m_field(field), m_width(doc.GetFieldWidth(field)),
      m_type(doc.GetFieldType(field)), m_mode(mode), m_prevText(prev), m_nextText(next)
{
    setWindowTitle(JexToDisplay(PgmEdits::DialogCaption(doc.GetFieldTitle(field))));
}

// Puts the info line above the body and builds the button row by mode. Single shows only OK and
// Cancel. First and Only show Prev, but disabled. Next appears in First and Middle, and Finish in
// Last and Only.
void CPgmFieldDlgBase::Finish(QWidget* body, const QString& info)
{
    using PgmEdits::DlgMode;
    using PgmEdits::DlgResult;
    auto* infoLine = new QLabel(info, this);
    infoLine->setObjectName("infoLine");

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName("buttonOK");
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName("buttonCancel");
    auto* prev = new QPushButton(m_prevText, this);
    prev->setObjectName("buttonPrev");
    auto* next = new QPushButton(m_nextText, this);
    next->setObjectName("buttonNext");
    auto* finish = new QPushButton(tr("Finish"), this);
    finish->setObjectName("buttonFinish");
    ok->setVisible(m_mode == DlgMode::Single);
    prev->setVisible(m_mode != DlgMode::Single);
    prev->setEnabled(m_mode == DlgMode::Middle || m_mode == DlgMode::Last);
    next->setVisible(m_mode == DlgMode::First || m_mode == DlgMode::Middle);
    finish->setVisible(m_mode == DlgMode::Last || m_mode == DlgMode::Only);
    QPushButton* main = m_mode == DlgMode::Single ? ok : next->isVisible() ? next : finish;
    main->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(prev);
    buttons->addWidget(next);
    buttons->addWidget(finish);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(infoLine);
    layout->addWidget(body, 1);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] { Close(DlgResult::OK); });
    connect(prev, &QPushButton::clicked, this, [this] { Close(DlgResult::Prev); });
    connect(next, &QPushButton::clicked, this, [this] { Close(DlgResult::Next); });
    connect(finish, &QPushButton::clicked, this, [this] { Close(DlgResult::Finish); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Without a position, the dialog keeps where the window system places it.
void CPgmFieldDlgBase::PlaceAt(const std::optional<QPoint>& where)
{
    if (where)
        move(*where);
}

// Store runs before the result is set and the dialog accepted, so every result except Cancel
// writes the edit into the document.
void CPgmFieldDlgBase::Close(PgmEdits::DlgResult result)
{
    Store();
    m_result = result;
    accept();
}

// ---------------------------------------------------------------------------------------------

CPgmBitDlg::CPgmBitDlg(CTxtDoc& doc, std::optional<std::size_t> record, int field, PgmEdits::DlgMode mode,
                       const QString& info, QWidget* parent)
    : CPgmFieldDlgBase(doc, record, field, mode, tr("<< Prev"), tr("Next >>"), parent)
{
    setObjectName("CPgmBitDlg");
    auto* body = new QWidget(this);
    // The digit edit is sized for the field width plus two characters and a small margin, e.g. ten
    // '0' widths plus 12 px for width 8.
    m_edit = new CPgmTypedEdit(FIELD_CLASS_BIT, m_width, CLeadBytes(), body);
    m_edit->setMaxLength(std::max(1, m_width));
    m_list = new QListWidget(body);
    m_list->setObjectName("listBits");
    m_list->setMinimumHeight(m_list->fontMetrics().height() * 10);
    auto* layout = new QHBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit, 0, Qt::AlignTop);
    layout->addWidget(m_list, 1);
    m_edit->setFixedWidth(m_edit->fontMetrics().horizontalAdvance(QString(std::max(1, m_width) + 2, '0')) + 12);

    // A new record (no index) builds its entries as record 0. Large indexes are capped at
    // INT32_MAX.
    const int layoutRecord = static_cast<int>(std::min<std::size_t>(record.value_or(0), INT32_MAX));
    m_entries = PgmEdits::BitEntries(doc.BitFields(), doc.GetFieldNumber(field), layoutRecord, m_width);
    for (const PgmEdits::BitEntry& entry : m_entries) {
        auto* item = new QListWidgetItem(JexToDisplay(entry.label), m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // An existing record shows its stored digits. A new one starts with width zeros, e.g.
    // "00000000" for width 8. The call that follows sets the checks from this text before the
    // signals are connected.
    m_edit->setText(record ? JexToDisplay(doc.GetField(*record, field)) : QString(std::max(0, m_width), '0'));
    OnEnChangeEditValue();
    Finish(body, info);
    resize(420, 320);
    m_edit->setFocus();

    connect(m_edit, &QLineEdit::textChanged, this, &CPgmBitDlg::OnEnChangeEditValue);
    // Clicking an entry (its box or its name) rebuilds the digits, as a box turned on or off does.
    connect(m_list, &QListWidget::itemClicked, this, [this] {
        if (!m_updating)
            OnLbnSelchangeListBits();
    });
    connect(m_list, &QListWidget::itemChanged, this, [this] {
        if (!m_updating)
            OnLbnSelchangeListBits();
    });
}

// Toggles one entry by code. Signals are blocked during the toggle so the digits are rebuilt once,
// by the explicit call, instead of through itemChanged as well.
void CPgmBitDlg::ClickEntry(int row)
{
    QListWidgetItem* item = m_list->item(row);
    if (item == nullptr)
        return;
    m_list->setCurrentItem(item);
    {
        const QSignalBlocker block(m_list);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    OnLbnSelchangeListBits();
}

// Text longer than the width is cut to the first m_width characters and written back without
// re-signalling. m_updating stops the check changes below from rebuilding the digits, which would
// loop back into this handler.
void CPgmBitDlg::OnEnChangeEditValue()
{
    std::string text = JexFromDisplay(m_edit->text());
    if (text.size() > static_cast<std::size_t>(m_width)) {
        text.resize(static_cast<std::size_t>(m_width));
        const QSignalBlocker block(m_edit);
        m_edit->setText(JexToDisplay(text));
    }
    const std::vector<bool> checks = PgmEdits::ChecksFromValue(m_entries, text);
    m_updating = true;
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(checks[static_cast<std::size_t>(i)] ? Qt::Checked : Qt::Unchecked);
    m_updating = false;
}

// Reads the checks in list order and merges them into the current digits through ValueFromChecks.
// The result is set with the edit's signals blocked, so it does not come back here as a text
// change.
void CPgmBitDlg::OnLbnSelchangeListBits()
{
    std::vector<bool> checks;
    for (int i = 0; i < m_list->count(); ++i)
        checks.push_back(m_list->item(i)->checkState() == Qt::Checked);
    const std::string value = PgmEdits::ValueFromChecks(m_entries, checks, JexFromDisplay(m_edit->text()));
    const QSignalBlocker block(m_edit);
    m_edit->setText(JexToDisplay(value));
}

void CPgmBitDlg::Store()
{
    // The digits are stored as shown. A record with no index is passed on as empty.
    PgmEdits::StoreBitValue(m_doc, m_record, m_field, JexFromDisplay(m_edit->text()));
}

// ---------------------------------------------------------------------------------------------

CPgmValueDlg::CPgmValueDlg(CTxtDoc& doc, std::optional<std::size_t> record, int field, PgmEdits::DlgMode mode,
                           const QString& info, QWidget* parent)
    : CPgmFieldDlgBase(doc, record, field, mode, tr("<<  Prev"), tr("Next  >>"), parent),
      m_leads(PgmDisplayLeadBytes())
{
    // The same lead bytes are used for typing and for storing, so both treat multi-byte characters
    // alike.
    setObjectName("CPgmValueDlg");
    m_edit = new CPgmTypedEdit(m_type, m_width, m_leads, this);
    m_edit->setMaxLength(std::max(1, m_width));
    // Only an existing record is preset. Selecting all lets the first key replace the value.
    if (record)
        m_edit->setText(JexToDisplay(PgmEdits::EntryText(doc, *record, field)));
    m_edit->selectAll();
    Finish(m_edit, info);
    resize(360, 120);
    m_edit->setFocus();
}

void CPgmValueDlg::Store()
{
    // Passes the edited text and the lead bytes to StoreEnteredValue, which decides how the value
    // is written to the record.
    PgmEdits::StoreEnteredValue(m_doc, m_record, m_field, JexFromDisplay(m_edit->text()), m_leads);
}
