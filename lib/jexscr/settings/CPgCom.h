#pragma once
// What every page of the communication settings dialog offers the dialog: it is given a branch,
// fills its controls from the settings, tells whether it holds unsaved changes, checks what was
// entered, shows what it refused and writes what changed.
//
// A page takes part in nothing until it was first shown (its window "exists"); taking it off
// the tabbed set ends that again, so a page shown afresh starts from the stored settings.

#include "ComSetRules.h"
#include "ComSetStore.h"

#include <QWidget>

#include <string>
#include <string_view>

class CPgCom : public QWidget {
    Q_OBJECT

public:
    explicit CPgCom(QWidget* parent = nullptr) : QWidget(parent) {}
    ~CPgCom() override = default;

    bool IsCreated() const { return m_created; }
    const std::string& BranchName() const { return m_branch; }
    const ComPageError& Error() const { return m_error; }

    // The page became the visible one: the first time it is made and filled; afterwards what
    // the page's rule says.
    void OnSetActive();
    // The page left the tabbed set.
    void DestroyPage();

    virtual void ScrDataSet() = 0;
    // Unsaved changes since the page was filled (never for a page not yet shown).
    virtual bool CheckPageUpdate() const = 0;
    // Checks the entries and keeps the error; true for a page not yet shown.
    virtual bool CheckPageData() = 0;
    // Shows the kept error and moves the focus to its control.
    virtual void ShowError();
    // Writes the page when it holds changes: true when nothing needed writing or all was written.
    [[nodiscard]] virtual bool UpdatePageData() = 0;

protected:
    // Runs when the page is made, before its first filling.
    virtual void OnCreate() {}
    // Runs when an existing page becomes the visible one again.
    virtual void OnReactivate() {}
    // The control that shows an error of the given field.
    virtual QWidget* ErrorControl(ComField field) const = 0;

    void SetBranch(std::string_view branch, bool refresh);

    CComSetStore m_store;
    std::string m_branch;
    ComPageError m_error;

private:
    bool m_created = false;
};
