#pragma once
// The box the launcher shows when it finds no installation: what is missing and where it was
// looked for, with the choices "Create Installation", "Open Demo" (when the suite has its demo
// installation) and "Quit".

#include "FirstStartRules.h"

#include <QDialog>

class QPushButton;

class CJexFirstStartDlg : public QDialog {
    Q_OBJECT

public:
    explicit CJexFirstStartDlg(const JexInstallPlaces& places, QWidget* parent = nullptr);

    // The operator's choice once the box has closed (Quit when it was closed otherwise).
    JexFirstStartChoice Choice() const { return m_choice; }

private:
    void Choose(JexFirstStartChoice choice);

    JexFirstStartChoice m_choice = JexFirstStartChoice::Quit;
    QPushButton* m_buttonCreate = nullptr;
    QPushButton* m_buttonDemo = nullptr;  // only when there is a demo installation to open
    QPushButton* m_buttonQuit = nullptr;
};
