#pragma once
// "Normal end.": shown once a conversion has written its files.

#include <QDialog>

class CUTDodl : public QDialog {
    Q_OBJECT
public:
    explicit CUTDodl(QWidget* parent = nullptr);
};
