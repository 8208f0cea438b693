#pragma once
// "Normal end.": shown once a conversion has written its files, with what was written and where
// on the line below.

#include <QDialog>

class CUTDodl : public QDialog {
    Q_OBJECT
public:
    explicit CUTDodl(QWidget* parent = nullptr, const QString& written = {});
};
