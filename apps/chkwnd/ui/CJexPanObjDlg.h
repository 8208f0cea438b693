#pragma once
// The object properties dialog ("Object Properties"): position, type, table number, texts,
// colours and function of one touch area. It opens on a copy of the object and writes it back
// only on OK.

#include "CChkWndModel.h"
#include "PanObjRules.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CJexPanObjDlg : public QDialog {
    Q_OBJECT
public:
    // lists: the key list of every object type (index 0 to 7).
    CJexPanObjDlg(const ChkWnd::FunctionObject& object, const ChkWnd::CChkWndModel& model, QWidget* parent = nullptr);

    // The object as OK left it.
    const ChkWnd::FunctionObject& Object() const { return m_object; }
    // Opens the colour dialog for a swatch (0 background, 1 text); tests replace it.
    void SetColourChooser(std::function<QColor(QColor)> chooser) { m_chooseColour = std::move(chooser); }

private:
    void OnCbnSelchangeComboType();
    void OnCbnSelchangeComboFunction(int combo);
    void OnEnKillfocusEditX();
    void OnEnKillfocusEditY();
    void OnEnKillfocusEditTableNo();
    void OnBnClickedSwatch(int swatch);
    void OnOK();

    void FillFunctionCombos();
    void ShowSwatch(int swatch);
    PanObj::Values ReadValues() const;
    const ChkWnd::KeyList& List() const;

    ChkWnd::FunctionObject m_object;
    const ChkWnd::CChkWndModel& m_model;
    PanObj::Values m_values;
    std::function<QColor(QColor)> m_chooseColour;

    QLineEdit* m_editX1 = nullptr;
    QLineEdit* m_editX2 = nullptr;
    QLineEdit* m_editY1 = nullptr;
    QLineEdit* m_editY2 = nullptr;
    QLabel* m_labelWidth = nullptr;
    QLabel* m_labelHeight = nullptr;
    QComboBox* m_comboType = nullptr;
    QLabel* m_labelTableNo = nullptr;
    QLineEdit* m_editTableNo = nullptr;
    QLabel* m_labelDescription = nullptr;
    QLineEdit* m_editDescription = nullptr;
    QLabel* m_labelSecond = nullptr;
    QLineEdit* m_editSecond = nullptr;
    QPushButton* m_swatch[2] = {nullptr, nullptr};
    QLabel* m_labelRecord = nullptr;
    QLabel* m_labelFunction = nullptr;
    QLabel* m_labelRegister = nullptr;
    QComboBox* m_comboRecord = nullptr;
    QComboBox* m_comboFunction = nullptr;
    QComboBox* m_comboRegister = nullptr;
};
