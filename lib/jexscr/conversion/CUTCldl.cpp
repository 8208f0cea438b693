/*
 * Builds the "Exit OK?" confirmation: a label above an OK/Cancel button box, where OK accepts the
 * dialog and Cancel rejects it.
 */
#include "CUTCldl.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CUTCldl::CUTCldl(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle("Confirm");
    auto* text = new QLabel("Exit OK?", this);
    text->setObjectName("labelText");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("buttons");
    // The object names give each control a fixed name that findChild can look it up by.
    buttons->button(QDialogButtonBox::Ok)->setObjectName("buttonOk");
    // OK is the default button, so Enter confirms the exit.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("buttonCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons);
}
