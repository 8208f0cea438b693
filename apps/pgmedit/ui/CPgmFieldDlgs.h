#pragma once
// The record view's edit dialogs: the bit-field dialog (the field's hexadecimal digits beside a
// check list of its named bits) and the value-entry dialog of every other field. Each edits one
// field of one record, or of every record at once, and can be one step of a walk through the
// fields of a record or the records of a field ("<< Prev", "Next >>", "Finish").

#include "PgmFieldEdits.h"

#include <QDialog>
#include <QLineEdit>
#include <QPoint>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class CTxtDoc;
class QLabel;
class QListWidget;
class QPushButton;

// An edit box that knows its field's type: it types as the record view's edit box does
// (PgmFieldTyping). A bit field's box takes no typing at all; its value changes through the
// check list.
class CPgmTypedEdit : public QLineEdit {
    Q_OBJECT
public:
    CPgmTypedEdit(int type, int width, const CLeadBytes& leads, QWidget* parent = nullptr);
    bool Overwrite() const { return m_overwrite; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int m_type;
    int m_width;
    CLeadBytes m_leads;
    bool m_overwrite = false;
};

// What the two dialogs share: caption, information line, wizard buttons and where they open.
class CPgmFieldDlgBase : public QDialog {
    Q_OBJECT
public:
    PgmEdits::DlgResult Result() const { return m_result; }
    // A dialog of a walk opens where the previous one was.
    void PlaceAt(const std::optional<QPoint>& where);

protected:
    CPgmFieldDlgBase(CTxtDoc& doc, std::optional<std::size_t> record, int field, PgmEdits::DlgMode mode,
                     const QString& prev, const QString& next, QWidget* parent);
    // Builds the buttons below the given body.
    void Finish(QWidget* body, const QString& info);
    virtual void Store() = 0;

    CTxtDoc& m_doc;
    std::optional<std::size_t> m_record;
    int m_field;
    int m_width;
    int m_type;

private:
    void Close(PgmEdits::DlgResult result);

    PgmEdits::DlgMode m_mode;
    QString m_prevText, m_nextText;
    PgmEdits::DlgResult m_result = PgmEdits::DlgResult::Cancel;
};

// A bit field as digits and named bits. With no record (nothing) "OK" sets every record.
class CPgmBitDlg : public CPgmFieldDlgBase {
    Q_OBJECT
public:
    // info is the information line; the layout of the record (record 0 for every record)
    // names the bits.
    CPgmBitDlg(CTxtDoc& doc, std::optional<std::size_t> record, int field, PgmEdits::DlgMode mode,
               const QString& info, QWidget* parent = nullptr);

    QLineEdit* Edit() const { return m_edit; }
    QListWidget* List() const { return m_list; }
    // Clicks the list entry (as the operator does): flips its box and rebuilds the digits.
    void ClickEntry(int row);

protected:
    void Store() override;

private:
    void OnEnChangeEditValue();
    void OnLbnSelchangeListBits();

    CPgmTypedEdit* m_edit = nullptr;
    QListWidget* m_list = nullptr;
    std::vector<PgmEdits::BitEntry> m_entries;
    bool m_updating = false;
};

// Any other field as one edit box.
class CPgmValueDlg : public CPgmFieldDlgBase {
    Q_OBJECT
public:
    CPgmValueDlg(CTxtDoc& doc, std::optional<std::size_t> record, int field, PgmEdits::DlgMode mode,
                 const QString& info, QWidget* parent = nullptr);
    QLineEdit* Edit() const { return m_edit; }

protected:
    void Store() override;

private:
    CPgmTypedEdit* m_edit = nullptr;
    CLeadBytes m_leads;
};

