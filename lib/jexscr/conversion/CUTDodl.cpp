/*
 * Builds the "Normal end." notice: a fixed label, a second label that carries the caller's text,
 * and one OK button that accepts the dialog.
 */
#include "CUTDodl.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CUTDodl::CUTDodl(QWidget* parent, const QString& written)
    : QDialog(parent)
{
    setWindowTitle(tr("Confirm"));
    auto* text = new QLabel(tr("Normal end."), this);
    text->setObjectName("labelText");
    auto* detail = new QLabel(written, this);
    detail->setObjectName("labelWritten");
    // Plain text, so that characters in file names are never read as markup; selectable, so that
    // the path can be copied.
    detail->setTextFormat(Qt::PlainText);
    detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // With nothing written, the second label is hidden so that no blank line is left.
    detail->setVisible(!written.isEmpty());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setObjectName("buttons");
    buttons->button(QDialogButtonBox::Ok)->setObjectName("buttonOk");
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    // Only accepted is connected; with no Cancel button, Escape still rejects through QDialog.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(detail);
    layout->addWidget(buttons);
}
