#pragma once
// "Exit OK?": asked before a conversion screen with files in its list is closed.

#include <QDialog>

class CUTCldl : public QDialog {
    Q_OBJECT
public:
    explicit CUTCldl(QWidget* parent = nullptr);
};
