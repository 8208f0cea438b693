/*
 * Draws the program's icon with QPainter on a 32-unit grid at several sizes, and builds the about
 * dialog from it. The dialog shows the 32 px icon beside the name and version, with an OK button
 * that accepts. The layout fixes the dialog's size to its contents.
 */
#include "CGmsgAboutDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A till's customer display with a message on it.
QPixmap DrawIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // All shapes are given in 32-unit coordinates and scaled, so each size draws the same picture.
    // At 16 px every coordinate is halved.
    p.scale(size / 32.0, size / 32.0);
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(QColor(70, 90, 110));
    // The display's case, then its lit screen inset by 3 units.
    p.drawRoundedRect(QRectF(2, 4, 28, 20), 2, 2);
    p.setBrush(QColor(200, 230, 200));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(5, 7, 22, 14));
    p.setBrush(QColor(20, 60, 20));
    for (int row = 0; row < 3; ++row)
        p.drawRect(QRectF(7, 9 + row * 4, row == 2 ? 10 : 18, 2));
    p.setBrush(QColor(70, 90, 110));
    p.drawRect(QRectF(13, 24, 6, 4));
    // The stand's neck and foot below the case.
    p.drawRect(QRectF(9, 28, 14, 2));
    return pixmap;
}

} // namespace

QIcon GmsgProgramIcon()
{
    QIcon icon;
    // Several exact sizes let QIcon pick the closest one instead of scaling a single pixmap.
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(DrawIcon(size));
    return icon;
}

CGmsgAboutDlg::CGmsgAboutDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("CGmsgAboutDlg");
    setWindowTitle("About GMSG_TOOL");
    // Removes the context-help button from the title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* icon = new QLabel(this);
    icon->setObjectName("labelIcon");
    icon->setPixmap(GmsgProgramIcon().pixmap(32, 32));
    auto* version = new QLabel("GMSG_TOOL Version 1.0", this);
    version->setObjectName("labelVersion");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setObjectName("buttonsAbout");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addSpacing(12);
    row->addWidget(version, 1, Qt::AlignVCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // SetFixedSize makes the dialog take its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
