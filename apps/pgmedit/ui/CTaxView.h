#pragma once
// The tax table editor's windows: the form with one labelled control per tax item of the current
// tax table, the "Tax table Record" dialog that picks another table, and the main window with
// its File and Record menus.

#include "CPgmNumEdit.h"
#include "CTaxDoc.h"

#include <QDialog>
#include <QMainWindow>
#include <QWidget>

#include <memory>
#include <vector>

class QComboBox;
class QLabel;

class CTaxView : public QWidget {
    Q_OBJECT
public:
    explicit CTaxView(CTaxDoc& doc, QWidget* parent = nullptr);

    // Shows the items of the document's current record.
    void ShowItems();
    // Takes the form back into the items; false (the failing control focused, its text
    // selected) when one does not hold a valid value.
    bool TakeItems();
    // The form as it stands.
    std::vector<TaxRules::FormEntry> Form() const;

    QWidget* Control(int index) const { return m_controls.at(static_cast<std::size_t>(index)); }
    QLabel* Label(int index) const { return m_labels.at(static_cast<std::size_t>(index)); }
    QLabel* RecordLabel() const { return m_record; }

private:
    CTaxDoc& m_doc;
    QLabel* m_record = nullptr;
    std::vector<QWidget*> m_controls;
    std::vector<QLabel*> m_labels;
};

// "Tax table Record": the number of the table to show, 1 to the number of tables.
class CTaxRecordDlg : public QDialog {
    Q_OBJECT
public:
    CTaxRecordDlg(std::size_t current, std::size_t count, QWidget* parent = nullptr);
    std::size_t Record() const { return m_record; }  // from 1

private:
    void OnOK();

    std::size_t m_count;
    std::size_t m_record = 0;
    CPgmNumEdit* m_edit = nullptr;
};

class CTaxFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CTaxFrame(std::unique_ptr<CTaxDoc> doc, QWidget* parent = nullptr);
    ~CTaxFrame() override;

    CTaxView* View() const { return m_view; }
    CTaxDoc& Document() const { return *m_doc; }
    QAction* Action(const char* name) const;
    void ShowPlaced();

    bool OnFileSave();
    // The Record command: the dialog, then the chosen table.
    void OnRecordRecord();
    // Shows another table when the form's values can be taken; false after the message.
    bool SwitchTo(std::size_t record);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void TellBadDigits();

    std::unique_ptr<CTaxDoc> m_doc;
    CTaxView* m_view = nullptr;
    bool m_placementStored = false;
};
