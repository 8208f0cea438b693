#pragma once
// The version dialog: the suite's name, the version of the running program, and the version
// and product name of every program file the base definition lists as a version module.

#include "VersionDialogRecords.h"

#include <QDialog>

#include <cstddef>
#include <span>
#include <string>

class QLabel;
class QPushButton;
class QTreeWidget;

class CJexVrmn : public QDialog {
    Q_OBJECT

public:
    explicit CJexVrmn(QWidget* parent = nullptr);
    ~CJexVrmn() override;

    // Fills the dialog: icon, module rows, version text. 1 when the module list was built; else
    // 0, and the dialog keeps only its fixed texts. Runs by itself when the dialog is first
    // shown; running it again fills the dialog afresh.
    virtual int OnInitDialog();

    // With no block (a null span): the bytes a block needs, one row per version module and the
    // end row. With a block: fills it and returns the same size. 0 on failure: the version
    // modules cannot be read, one has no file name, there is no program folder, or the block is
    // too small for the list as it is now (it may have grown since it was sized). A missing
    // base definition lists no modules, like one without a VERSION_MODULE section.
    // A text longer than its column's capacity is cut at the capacity, never inside a character
    // of the display code page.
    virtual std::size_t ListModuleVersions(std::span<_VersionDialog_ModuleRow> block = {});

    void setVisible(bool visible) override;

    // The version text ("Version" and the running program's product version), shown in the
    // version label; empty until the dialog is filled.
    std::string m_strVersion;

protected:
    // The running program file, whose product version the dialog shows.
    virtual std::string ProgramFilePath() const;

private:
    void FillRows(std::span<const _VersionDialog_ModuleRow> rows);

    QLabel* m_labelIcon = nullptr;
    QLabel* m_labelVersion = nullptr;
    QTreeWidget* m_listModule = nullptr;
    QPushButton* m_buttonClose = nullptr;
    bool m_initDone = false;
};
