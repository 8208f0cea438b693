#pragma once
// "Object Properties" of a key or table: its kind, a table's number and name, or a key's two
// lines, colours and the function it carries (read-only). OK stores the values through the
// properties rules and stays open when the table number is taken.

#include "TablemapProperties.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QWidget;

class CTablemapObjDlg : public QDialog {
    Q_OBJECT
public:
    CTablemapObjDlg(Tablemap::CTablemapEditor& editor, int index, QWidget* parent = nullptr);

    void accept() override;

private:
    void OnCbnSelchangeComboType(int index);
    void OnEnChangeEditTableNo(const QString& text);
    void OnColourCellClicked(int row, int column);
    void ShowKind(bool table);
    void ShowColours();

    Tablemap::CTablemapEditor& m_editor;
    int m_index;
    Tablemap::ObjectProperties m_properties;
    QString m_lastNumber;
    QComboBox* m_comboType = nullptr;
    QLineEdit* m_editTableNo = nullptr;
    QLineEdit* m_editDescription = nullptr;
    QLineEdit* m_editSecond = nullptr;
    QLabel* m_labelDescription = nullptr;
    QWidget* m_tableBox = nullptr;
    QWidget* m_keyBox = nullptr;
    QTableWidget* m_colours = nullptr;
};
