#pragma once
// The about box: the program's icon, its name and version, and OK.

#include <QDialog>
#include <QIcon>

class CGmsgAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CGmsgAboutDlg(QWidget* parent = nullptr);
};

// The program's icon, drawn rather than shipped: the program carries no picture files.
QIcon GmsgProgramIcon();
