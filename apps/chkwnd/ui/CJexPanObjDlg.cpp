/*
 * Edits one touch area in a modal form working on a copy, m_object. The constructor fills the
 * controls from PanObj::Opening; a change of type goes through FillFunctionCombos, which shows or
 * hides controls and refills the three function combos from the chosen type's key list. The three
 * combos always stay on the same row, and row r stands for key list line r + 1. Position and table
 * number edits are fixed on editing finished and again on OK, after which PanObj::Apply checks the
 * values and writes them into m_object; an error message keeps the dialog open. Colours live in
 * m_values and are changed through m_chooseColour.
 */
#include "CJexPanObjDlg.h"

#include "CJexMsgBox.h"
#include "JexDisplayText.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ChkWnd;

namespace {

QLineEdit* NumberEdit(const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMaxLength(8);
    return edit;
}

} // namespace

CJexPanObjDlg::CJexPanObjDlg(const FunctionObject& object, const CChkWndModel& model, QWidget* parent)
    : QDialog(parent), m_object(object), m_model(model)
{
    setWindowTitle(tr("Object Properties"));
    setObjectName("panObjDlg");
    // QColorDialog returns an invalid colour when cancelled, which OnBnClickedSwatch treats as no
    // change.
    m_chooseColour = [this](QColor initial) { return QColorDialog::getColor(initial, this); };

    auto* position = new QGroupBox(tr("Position"));
    auto* grid = new QGridLayout(position);
    m_editX1 = NumberEdit("editX1");
    m_editX2 = NumberEdit("editX2");
    m_editY1 = NumberEdit("editY1");
    m_editY2 = NumberEdit("editY2");
    m_labelWidth = new QLabel("---");
    m_labelWidth->setObjectName("labelWidth");
    m_labelHeight = new QLabel("---");
    m_labelHeight->setObjectName("labelHeight");
    const auto addEdit = [grid](const QString& label, QLineEdit* edit, int row, int column) {
        auto* text = new QLabel(label);
        // The buddy lets the label's mnemonic move focus to its edit.
        text->setBuddy(edit);
        grid->addWidget(text, row, column);
        grid->addWidget(edit, row, column + 1);
    };
    addEdit(tr("X1(&L)"), m_editX1, 0, 0);
    addEdit(tr("X2(&R)"), m_editX2, 0, 2);
    addEdit(tr("Y1(&T)"), m_editY1, 1, 0);
    addEdit(tr("Y2(&B)"), m_editY2, 1, 2);
    grid->addWidget(new QLabel(tr("Width")), 2, 0);
    grid->addWidget(m_labelWidth, 2, 1);
    grid->addWidget(new QLabel(tr("Height")), 2, 2);
    grid->addWidget(m_labelHeight, 2, 3);

    auto* form = new QGridLayout;
    int row = 0;
    const auto addRow = [form, &row](QLabel* label, QWidget* field) {
        label->setBuddy(field);
        form->addWidget(label, row, 0);
        form->addWidget(field, row, 1);
        ++row;
    };
    m_comboType = new QComboBox;
    m_comboType->setObjectName("comboType");
    // Each item's data is its type, and its row is type - kTypeTableRect, which the constructor
    // relies on when it selects the opening type.
    for (int type = kTypeTableRect; type <= kTypeFreeFunctionRound; ++type)
        m_comboType->addItem(QString::fromLatin1(ObjectTypeName(type)), type);
    addRow(new QLabel(tr("Object Type:(&O)")), m_comboType);
    m_labelTableNo = new QLabel(tr("Table Number:(&P)"));
    m_editTableNo = NumberEdit("editTableNo");
    addRow(m_labelTableNo, m_editTableNo);
    m_labelDescription = new QLabel(tr("Description:(&D)"));
    m_editDescription = new QLineEdit;
    m_editDescription->setObjectName("editDescription");
    m_editDescription->setMaxLength(static_cast<int>(kTextLength));
    addRow(m_labelDescription, m_editDescription);
    m_labelSecond = new QLabel(tr("Second line:(&S)"));
    m_editSecond = new QLineEdit;
    m_editSecond->setObjectName("editSecond");
    m_editSecond->setMaxLength(static_cast<int>(kTextLength));
    addRow(m_labelSecond, m_editSecond);

    auto* swatches = new QHBoxLayout;
    const char* swatchNames[2] = {"swatchBack", "swatchText"};
    const QString swatchCaptions[2] = {tr("Background"), tr("Text")};
    for (int i = 0; i < 2; ++i) {
        m_swatch[i] = new QPushButton(swatchCaptions[i]);
        m_swatch[i]->setObjectName(swatchNames[i]);
        m_swatch[i]->setAutoDefault(false);
        m_swatch[i]->setMinimumHeight(32);
        swatches->addWidget(m_swatch[i]);
        // The index is captured by value, so each button opens its own swatch.
        connect(m_swatch[i], &QPushButton::clicked, this, [this, i] { OnBnClickedSwatch(i); });
    }
    form->addLayout(swatches, row++, 1);

    m_comboRecord = new QComboBox;
    m_comboRecord->setObjectName("comboRecord");
    m_comboFunction = new QComboBox;
    m_comboFunction->setObjectName("comboFunction");
    m_comboRegister = new QComboBox;
    m_comboRegister->setObjectName("comboRegister");
    m_labelRecord = new QLabel(tr("Record No.(&N)"));
    m_labelFunction = new QLabel(tr("Function(&F)"));
    m_labelRegister = new QLabel(tr("Register Description(&C)"));
    addRow(m_labelRecord, m_comboRecord);
    addRow(m_labelFunction, m_comboFunction);
    addRow(m_labelRegister, m_comboRegister);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(position);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &CJexPanObjDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // currentIndexChanged also fires on programmatic changes, which is why the constructor blocks
    // signals while it sets the type.
    connect(m_comboType, &QComboBox::currentIndexChanged, this, &CJexPanObjDlg::OnCbnSelchangeComboType);
    // activated fires only for a choice made by the user, so the setCurrentIndex calls that keep
    // the three combos together do not call back into the handler.
    connect(m_comboRecord, &QComboBox::activated, this, [this] { OnCbnSelchangeComboFunction(0); });
    connect(m_comboFunction, &QComboBox::activated, this, [this] { OnCbnSelchangeComboFunction(1); });
    connect(m_comboRegister, &QComboBox::activated, this, [this] { OnCbnSelchangeComboFunction(2); });
    // editingFinished comes on Return or when the edit loses focus.
    connect(m_editX1, &QLineEdit::editingFinished, this, &CJexPanObjDlg::OnEnKillfocusEditX);
    connect(m_editX2, &QLineEdit::editingFinished, this, &CJexPanObjDlg::OnEnKillfocusEditX);
    connect(m_editY1, &QLineEdit::editingFinished, this, &CJexPanObjDlg::OnEnKillfocusEditY);
    connect(m_editY2, &QLineEdit::editingFinished, this, &CJexPanObjDlg::OnEnKillfocusEditY);
    connect(m_editTableNo, &QLineEdit::editingFinished, this, &CJexPanObjDlg::OnEnKillfocusEditTableNo);

    // Opening values.
    m_values = PanObj::Opening(m_object, m_model.GetKeyList(m_object.record.GetObjectType()));
    m_editX1->setText(QString::number(m_values.x1));
    m_editX2->setText(QString::number(m_values.x2));
    m_editY1->setText(QString::number(m_values.y1));
    m_editY2->setText(QString::number(m_values.y2));
    m_labelWidth->setText(QString::number(m_values.x2 - m_values.x1));
    m_labelHeight->setText(QString::number(m_values.y2 - m_values.y1));
    m_editTableNo->setText(QString::number(m_values.tableNumber));
    m_editDescription->setText(JexToDisplay(m_values.description));
    m_editSecond->setText(JexToDisplay(m_values.secondLine));
    ShowSwatch(0);
    ShowSwatch(1);
    const int entry = m_values.entry;
    // Without blocking, setting the type would run OnCbnSelchangeComboType and overwrite the
    // description with text from the key list.
    m_comboType->blockSignals(true);
    m_comboType->setCurrentIndex(m_values.objectType - kTypeTableRect);
    m_comboType->blockSignals(false);
    FillFunctionCombos();
    // Row entry - 1 shows key list line entry; table types have no such rows.
    if (entry > 0 && !IsTableType(m_values.objectType)) {
        m_comboRecord->setCurrentIndex(entry - 1);
        m_comboFunction->setCurrentIndex(entry - 1);
        m_comboRegister->setCurrentIndex(entry - 1);
    }
}

// Uses the type chosen in the combo, which can differ from the object's stored type.
const KeyList& CJexPanObjDlg::List() const
{
    return m_model.GetKeyList(m_comboType->currentData().toInt());
}

// The controls each object type shows, and its choices in the three function combos.
void CJexPanObjDlg::FillFunctionCombos()
{
    const int type = m_comboType->currentData().toInt();
    const bool table = IsTableType(type);
    // Only the two free function types may change the record combo.
    const bool free = type == kTypeFreeFunctionRect || type == kTypeFreeFunctionRound;
    m_labelTableNo->setVisible(table);
    m_editTableNo->setVisible(table);
    m_labelDescription->setText(table ? tr("Table Name:(&N)") : tr("Description:(&D)"));
    for (QWidget* widget : {static_cast<QWidget*>(m_labelSecond), static_cast<QWidget*>(m_editSecond),
                            static_cast<QWidget*>(m_swatch[0]), static_cast<QWidget*>(m_swatch[1]),
                            static_cast<QWidget*>(m_labelRecord), static_cast<QWidget*>(m_comboRecord),
                            static_cast<QWidget*>(m_labelRegister), static_cast<QWidget*>(m_comboRegister)})
        widget->setVisible(!table);
    m_comboRecord->setEnabled(free);

    m_comboRecord->clear();
    m_comboFunction->clear();
    m_comboRegister->clear();
    if (table) {
        // A table type gets a single fixed item in the function combo, so ReadValues reads entry 1
        // for it.
        m_comboFunction->addItem("93");
        return;
    }
    const KeyList& list = List();
    for (std::size_t i = 1; i < list.size(); ++i) {
        m_comboRecord->addItem(JexToDisplay(list[i].col1));
        m_comboFunction->addItem(JexToDisplay(list[i].col3));
        m_comboRegister->addItem(JexToDisplay(list[i].col2));
    }
}

void CJexPanObjDlg::OnCbnSelchangeComboType()
{
    FillFunctionCombos();
    const int type = m_comboType->currentData().toInt();
    if (IsTableType(type))
        return;
    // Looks up the object's record in the newly chosen type's list.
    const int entry = PanObj::EntryOf(m_object.record, type, List());
    if (entry > 0) {
        m_comboRecord->setCurrentIndex(entry - 1);
        m_comboFunction->setCurrentIndex(entry - 1);
        m_comboRegister->setCurrentIndex(entry - 1);
    } else if (m_comboFunction->count() > 0) {
        // No entry of its own: the first, with its key text and no second line.
        m_comboFunction->setCurrentIndex(0);
        m_comboRecord->setCurrentIndex(0);
        m_comboRegister->setCurrentIndex(0);
        m_editDescription->setText(JexToDisplay(List()[1].col2).left(static_cast<int>(kTextLength)));
        m_editSecond->clear();
    }
}

void CJexPanObjDlg::OnCbnSelchangeComboFunction(int combo)
{
    // combo is 0, 1 or 2 and names the combo the user changed; the other two follow its row.
    QComboBox* combos[3] = {m_comboRecord, m_comboFunction, m_comboRegister};
    const int index = combos[combo]->currentIndex();
    for (QComboBox* other : combos)
        other->setCurrentIndex(index);
    const KeyList& list = List();
    // An empty combo (row -1) or a row past the list leaves the description as it was.
    if (index >= 0 && index + 1 < static_cast<int>(list.size()))
        m_editDescription->setText(JexToDisplay(list[index + 1].col2).left(static_cast<int>(kTextLength)));
}

void CJexPanObjDlg::OnEnKillfocusEditX()
{
    // Text that is not a number reads as 0; the 64-bit read passes oversized input to FixEdges
    // instead of cutting it down first. Fixed edges 10 and 110 show a width of 100.
    const PanObj::Edges x = PanObj::FixEdges(m_editX1->text().toLongLong(), m_editX2->text().toLongLong(), kEcrWidth);
    m_editX1->setText(QString::number(x.low));
    m_editX2->setText(QString::number(x.high));
    m_labelWidth->setText(QString::number(x.high - x.low));
}

void CJexPanObjDlg::OnEnKillfocusEditY()
{
    const PanObj::Edges y = PanObj::FixEdges(m_editY1->text().toLongLong(), m_editY2->text().toLongLong(), kEcrHeight);
    m_editY1->setText(QString::number(y.low));
    m_editY2->setText(QString::number(y.high));
    m_labelHeight->setText(QString::number(y.high - y.low));
}

void CJexPanObjDlg::OnEnKillfocusEditTableNo()
{
    m_editTableNo->setText(QString::number(PanObj::FixTableNumber(m_editTableNo->text().toLongLong())));
}

void CJexPanObjDlg::ShowSwatch(int swatch)
{
    const Rgb colour = swatch == 0 ? m_values.back : m_values.text;
    // The caption is white or black as WhiteCaption decides for the colour.
    const QString caption = PanObj::WhiteCaption(colour) ? "white" : "black";
    m_swatch[swatch]->setStyleSheet(QString("background-color: rgb(%1,%2,%3); color: %4;")
                                        .arg(RedOf(colour)).arg(GreenOf(colour)).arg(BlueOf(colour)).arg(caption));
    m_swatch[swatch]->setProperty("captionWhite", PanObj::WhiteCaption(colour));
}

void CJexPanObjDlg::OnBnClickedSwatch(int swatch)
{
    // A reference into m_values, so the chosen colour is what ReadValues later returns.
    Rgb& colour = swatch == 0 ? m_values.back : m_values.text;
    const QColor chosen = m_chooseColour(QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
    if (!chosen.isValid())
        return;
    colour = MakeRgb(chosen.red(), chosen.green(), chosen.blue());
    ShowSwatch(swatch);
}

PanObj::Values CJexPanObjDlg::ReadValues() const
{
    // Starts from m_values so colours and any fields the form does not show carry over.
    PanObj::Values values = m_values;
    values.x1 = m_editX1->text().toInt();
    values.x2 = m_editX2->text().toInt();
    values.y1 = m_editY1->text().toInt();
    values.y2 = m_editY2->text().toInt();
    values.objectType = m_comboType->currentData().toInt();
    values.tableNumber = m_editTableNo->text().toLongLong();
    values.description = JexFromDisplay(m_editDescription->text());
    values.secondLine = JexFromDisplay(m_editSecond->text());
    // Row r of the function combo is entry r + 1, and an empty combo gives -1.
    values.entry = m_comboFunction->currentIndex() >= 0 ? m_comboFunction->currentIndex() + 1 : -1;
    return values;
}

void CJexPanObjDlg::OnOK()
{
    // Fixing the fields first means the values read are normalised even when the last edit never
    // signalled that it was finished.
    OnEnKillfocusEditX();
    OnEnKillfocusEditY();
    OnEnKillfocusEditTableNo();
    if (const std::optional<std::string> error = PanObj::Apply(ReadValues(), List(), m_object)) {
        CJexMsgBox::Warning(this, QString::fromStdString(*error));
        return;
    }
    accept();
}
