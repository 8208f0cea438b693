/*
 * Builds the first-start box from the install places: the explanation text comes from
 * CJexFirstStart::Explanation, and the demo button appears only when HasDemo finds one. Each
 * button goes through Choose, which records the choice and then closes the box with accept or
 * reject.
 */
#include "CJexFirstStartDlg.h"

#include "JexAplaFunctions.h"
#include "JexDisplayText.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

CJexFirstStartDlg::CJexFirstStartDlg(const JexInstallPlaces& places, QWidget* parent) : QDialog(parent)
{
    setObjectName("CJexFirstStartDlg");
    setWindowTitle("Orlak");
    setWindowIcon(QIcon(kJexAplaSuiteIcon));

    auto* icon = new QLabel(this);
    icon->setObjectName("labelIcon");
    // The icon is sized by the style's message box metric, so it matches standard message boxes.
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);
    auto* text = new QLabel(JexToDisplay(CJexFirstStart::Explanation(places)), this);
    text->setObjectName("labelExplanation");
    // Plain text, so characters in paths are never read as rich text markup.
    text->setTextFormat(Qt::PlainText);
    // Selectable, so the operator can copy the paths it names.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QDialogButtonBox(this);
    m_buttonCreate = buttons->addButton("Create Installation", QDialogButtonBox::AcceptRole);
    m_buttonCreate->setObjectName("buttonCreate");
    // Enter picks Create Installation.
    m_buttonCreate->setDefault(true);
    if (CJexFirstStart::HasDemo(places)) {
        m_buttonDemo = buttons->addButton("Open Demo", QDialogButtonBox::ActionRole);
        m_buttonDemo->setObjectName("buttonDemo");
        connect(m_buttonDemo, &QPushButton::clicked, this, [this] { Choose(JexFirstStartChoice::OpenDemo); });
    }
    m_buttonQuit = buttons->addButton("Quit", QDialogButtonBox::RejectRole);
    m_buttonQuit->setObjectName("buttonQuit");
    // Each button is wired through its own clicked signal rather than the box's accepted or
    // rejected, so Choose learns which of the three was pressed.
    connect(m_buttonCreate, &QPushButton::clicked, this, [this] { Choose(JexFirstStartChoice::Create); });
    connect(m_buttonQuit, &QPushButton::clicked, this, [this] { Choose(JexFirstStartChoice::Quit); });

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addSpacing(8);
    row->addWidget(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    // The box takes its size from its contents and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Create and OpenDemo accept; Quit rejects. Escape or closing the window rejects without calling
// Choose, so m_choice keeps Quit.
void CJexFirstStartDlg::Choose(JexFirstStartChoice choice)
{
    m_choice = choice;
    if (choice == JexFirstStartChoice::Quit)
        reject();
    else
        accept();
}
