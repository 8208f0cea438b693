#pragma once
// The options dialog ("Option"): the data folder of the installation, and for the text editor
// and the image editor either the system's choice or a program the operator names. Nothing is
// stored before OK, and OK stores only choices that pass every check.

#include "OptionRules.h"

#include <QDialog>

#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CJexBrop : public QDialog {
    Q_OBJECT

public:
    explicit CJexBrop(QWidget* parent = nullptr);
    ~CJexBrop() override;

    // Runs the dialog; QDialog::Accepted only when the choices were stored.
    int DoModal();

    void setVisible(bool visible) override;

    // The data folder as it was when the dialog opened (empty when none was set).
    const std::string& InitialDataFolder() const { return m_initialDataFolder; }

protected:
    virtual void OnInitDialog();

private:
    void OnBnClickedRadioTextSystem();
    void OnBnClickedRadioTextSpecify();
    void OnBnClickedRadioImageSystem();
    void OnBnClickedRadioImageSpecify();
    void OnBnClickedButtonBrowseFolder();
    void OnBnClickedButtonBrowseText();
    void OnBnClickedButtonBrowseImage();
    void OnOK();

    void EnableEditors();
    // The file-open dialog of the two editor "Browse" buttons: one existing program, starting
    // at the field's path; the chosen path replaces the field's text.
    void BrowseProgram(QLineEdit* field);

    COptionRules m_rules;
    std::string m_initialDataFolder;
    bool m_initDone = false;

    QLabel* m_labelDataFolder = nullptr;
    QLineEdit* m_editDataFolder = nullptr;
    QPushButton* m_buttonBrowseFolder = nullptr;
    QGroupBox* m_groupText = nullptr;
    QRadioButton* m_radioTextSystem = nullptr;
    QRadioButton* m_radioTextSpecify = nullptr;
    QLabel* m_labelTextPath = nullptr;
    QLineEdit* m_editTextPath = nullptr;
    QPushButton* m_buttonBrowseText = nullptr;
    QGroupBox* m_groupImage = nullptr;
    QRadioButton* m_radioImageSystem = nullptr;
    QRadioButton* m_radioImageSpecify = nullptr;
    QLabel* m_labelImagePath = nullptr;
    QLineEdit* m_editImagePath = nullptr;
    QPushButton* m_buttonBrowseImage = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonCancel = nullptr;
};
