/*
 * Shows and edits the properties of one object on the tablemap, taken by index from the editor.
 * The constructor copies the object's properties into m_properties. The type combo, the colour
 * grid and the table-number filter change only that copy. Only accept() sends it back through
 * ApplyProperties. The dialog shows one of two panes: a table number for tables, or a second line,
 * colours and read-only function data for keys.
 */
#include "CTablemapObjDlg.h"

#include "CJexMsgBox.h"
#include "JexDisplayText.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QColor ColourOf(Tablemap::Rgb rgb) { return QColor(ChkWnd::RedOf(rgb), ChkWnd::GreenOf(rgb), ChkWnd::BlueOf(rgb)); }
Tablemap::Rgb RgbOf(const QColor& c) { return ChkWnd::MakeRgb(c.red(), c.green(), c.blue()); }

// Keeps only the last six decimal digits, zero-padded: 42 gives "000042" and 1234567 gives
// "234567".
QString BcdDigits(std::uint32_t number)
{
    return QString("%1").arg(number % 1000000, 6, 10, QChar('0'));
}

} // namespace

CTablemapObjDlg::CTablemapObjDlg(Tablemap::CTablemapEditor& editor, int index, QWidget* parent)
    : QDialog(parent), m_editor(editor), m_index(index)
{
    setWindowTitle("Object Properties");
    // at() throws for an index outside the editor's object list, so callers must pass the index of
    // an existing object.
    const Tablemap::TmObject& object = editor.Objects().at(static_cast<std::size_t>(index));
    m_properties = Tablemap::PropertiesOf(object);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    m_comboType = new QComboBox(this);
    m_comboType->setObjectName("comboType");
    m_comboType->addItems({"Table", "Function Key"});
    top->addRow("Object Type:", m_comboType);
    layout->addLayout(top);

    m_tableBox = new QWidget(this);
    auto* tableForm = new QFormLayout(m_tableBox);
    m_editTableNo = new QLineEdit(QString::fromStdString(m_properties.tableNumber), m_tableBox);
    m_editTableNo->setObjectName("editTableNo");
    m_editTableNo->setMaxLength(6);
    // The number as last accepted by the filter; OnEnChangeEditTableNo compares each edit against
    // it.
    m_lastNumber = m_editTableNo->text();
    tableForm->addRow("Table number:", m_editTableNo);
    layout->addWidget(m_tableBox);

    auto* texts = new QFormLayout;
    m_labelDescription = new QLabel(this);
    // The description and second line pass through JexToDisplay here and through JexFromDisplay in
    // accept().
    m_editDescription = new QLineEdit(JexToDisplay(m_properties.description), this);
    m_editDescription->setObjectName("editDescription");
    m_editDescription->setMaxLength(20);
    texts->addRow(m_labelDescription, m_editDescription);
    layout->addLayout(texts);

    m_keyBox = new QWidget(this);
    auto* keyForm = new QFormLayout(m_keyBox);
    m_editSecond = new QLineEdit(JexToDisplay(m_properties.secondLine), m_keyBox);
    m_editSecond->setObjectName("editSecond");
    m_editSecond->setMaxLength(20);
    keyForm->addRow("Second line:", m_editSecond);
    m_colours = new QTableWidget(2, 1, m_keyBox);
    m_colours->setObjectName("gridColours");
    m_colours->setVerticalHeaderLabels({"Background", "Text"});
    m_colours->horizontalHeader()->setVisible(false);
    m_colours->horizontalHeader()->setStretchLastSection(true);
    m_colours->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Two rows of 24 pixels plus 4 pixels of frame, so both rows show without a scroll bar.
    m_colours->setFixedHeight(2 * 24 + 4);
    for (int row = 0; row < 2; ++row) {
        m_colours->setItem(row, 0, new QTableWidgetItem);
        m_colours->setRowHeight(row, 24);
    }
    keyForm->addRow("Colours:", m_colours);
    // Builds the three read-only key fields; the dialog never reads them back.
    auto readOnly = [this](const QString& text, const char* name) {
        auto* edit = new QLineEdit(text, m_keyBox);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        return edit;
    };
    keyForm->addRow("Function", readOnly(QString("%1").arg(object.function, 3, 10, QChar('0')), "editFunction"));
    keyForm->addRow("Record No.", readOnly(BcdDigits(object.number), "editRecordNo"));
    // QFile::decodeName turns the object's path from local 8-bit encoding into a QString.
    keyForm->addRow("Register Description", readOnly(QFile::decodeName(object.path.c_str()), "editRegister"));
    layout->addWidget(m_keyBox);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CTablemapObjDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CTablemapObjDlg::reject);

    // The initial index is set before currentIndexChanged is connected. Otherwise opening the
    // dialog would run OnCbnSelchangeComboType, which clears both texts and resets the background
    // colour.
    m_comboType->setCurrentIndex(m_properties.table ? 0 : 1);
    ShowKind(m_properties.table);
    ShowColours();
    connect(m_comboType, &QComboBox::currentIndexChanged, this, &CTablemapObjDlg::OnCbnSelchangeComboType);
    // textEdited fires only for user edits, not for setText, so the correction below does not
    // re-enter this handler.
    connect(m_editTableNo, &QLineEdit::textEdited, this, &CTablemapObjDlg::OnEnChangeEditTableNo);
    connect(m_colours, &QTableWidget::cellClicked, this, &CTablemapObjDlg::OnColourCellClicked);
}

void CTablemapObjDlg::ShowKind(bool table)
{
    m_tableBox->setVisible(table);
    m_keyBox->setVisible(!table);
    m_labelDescription->setText(table ? "Table name:" : "Description:");
}

void CTablemapObjDlg::ShowColours()
{
    m_colours->item(0, 0)->setBackground(ColourOf(m_properties.back));
    m_colours->item(1, 0)->setBackground(ColourOf(m_properties.text));
}

void CTablemapObjDlg::OnCbnSelchangeComboType(int index)
{
    const bool table = index == 0;
    m_properties.table = table;
    // Switching kind resets the background to that kind's default and discards the typed texts;
    // the text colour is kept.
    m_properties.back = table ? ChkWnd::kTableBackground : ChkWnd::kWhite;
    m_editDescription->clear();
    m_editSecond->clear();
    ShowKind(table);
    ShowColours();
}

void CTablemapObjDlg::OnEnChangeEditTableNo(const QString& text)
{
    // FilterTableNumber decides from the previous and the new text what may stay. When it rejects
    // the edit, the field is reset and the cursor steps back one place, but never below 0.
    const std::string kept = Tablemap::FilterTableNumber(m_lastNumber.toStdString(), text.toStdString());
    if (QString::fromStdString(kept) != text) {
        const int cursor = m_editTableNo->cursorPosition();
        m_editTableNo->setText(QString::fromStdString(kept));
        m_editTableNo->setCursorPosition(std::max(0, cursor - 1));
    }
    m_lastNumber = m_editTableNo->text();
}

void CTablemapObjDlg::OnColourCellClicked(int row, int)
{
    // A reference to the chosen field: row 0 is the background and row 1 is the text colour.
    Tablemap::Rgb& colour = row == 0 ? m_properties.back : m_properties.text;
    const QColor chosen = QColorDialog::getColor(ColourOf(colour), this);
    // QColorDialog::getColor returns an invalid colour on Cancel, which leaves the colour
    // unchanged.
    if (chosen.isValid()) {
        colour = RgbOf(chosen);
        ShowColours();
    }
}

void CTablemapObjDlg::accept()
{
    m_properties.tableNumber = m_editTableNo->text().toStdString();
    m_properties.description = JexFromDisplay(m_editDescription->text());
    m_properties.secondLine = JexFromDisplay(m_editSecond->text());
    // ApplyProperties reports failure when the table number is already used. The dialog then stays
    // open with an empty number, and the filter baseline is cleared to match.
    if (!Tablemap::ApplyProperties(m_editor, m_index, m_properties)) {
        CJexMsgBox::Warning(this, Tablemap::kNumberUsed);
        m_editTableNo->clear();
        m_lastNumber.clear();
        return;
    }
    QDialog::accept();
}
