#pragma once
// The designer's main window ("Full Check Window - branch (model)"): the image type with
// Convert and New, the object type with its key list, Browse and Edit, the design area with
// Delete, and the File and Edit menus. It owns the model of the image being designed.

#include "CChkWndModel.h"
#include "FullChkWndRules.h"

#include <QDialog>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class CJexPanDesignDlg;
class QComboBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QTreeWidget;

class CJexFullChkWnd : public QDialog {
    Q_OBJECT
public:
    // The result that tells the program to start the classic editor.
    static constexpr int kStartOldEditor = 2;

    explicit CJexFullChkWnd(QWidget* parent = nullptr);
    ~CJexFullChkWnd() override;

    // What file dialogs return, replaceable by tests: (title, folder or default name, filter) -> paths.
    using FileChooser = std::function<QStringList(const QString& title, const QString& start, bool save, bool multiple)>;
    void SetFileChooser(FileChooser chooser) { m_chooseFiles = std::move(chooser); }
    // Opens the properties dialog for a touch area; tests replace it to drive the dialog.
    using PropertiesRunner = std::function<bool(ChkWnd::FunctionObject& object)>;
    void SetPropertiesRunner(PropertiesRunner runner) { m_runProperties = std::move(runner); }

    ChkWnd::CChkWndModel& Model() { return *m_model; }
    CJexPanDesignDlg* DesignArea() const { return m_design; }
    int ImageType() const { return m_imageType; }
    int ObjectType() const { return m_objectType; }
    bool IsModified() const { return m_modified; }

    // The commands, as the buttons and menus run them.
    void OnBnClickedButtonConvert();
    void OnBnClickedButtonNew();
    void OnFileOpen();
    bool OnFileSave();
    void OnBnClickedButtonExit();
    void OnFileChangeToOld();
    void OnBnClickedButtonBrowse();
    void OnBnClickedButtonEdit();
    void OnBnClickedButtonDelete();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void OnInitDialog();
    void OnCbnSelchangeComboImage(int index);
    void OnCbnSelchangeComboObject(int index);
    void OnListSelectionChanged();
    void OnObjectPicked(int objectType, int entry);
    void OnDesignModified();
    bool RunProperties(int index);

    void FillObjectTypes();
    void RebuildList();
    void SelectListEntry(int entry);
    int ListEntry() const;
    bool Exit(bool toOldEditor);
    void SetModified(bool modified);
    QStringList ChooseFiles(const QString& title, const QString& start, bool save, bool multiple);
    QMenuBar* MakeMenu();

    FullChkWnd::CMsgBoxPrompt m_prompt;
    std::unique_ptr<ChkWnd::CChkWndModel> m_model;
    std::array<_ECRFile_Information, 4> m_imageTypes;
    int m_imageType = ChkWnd::kScreenLogo;
    int m_objectType = ChkWnd::kTypeBackground;
    std::array<int, ChkWnd::kObjectTypeCount> m_entries{};   // current entry of each object type
    bool m_modified = false;
    bool m_filling = false;
    bool m_exited = false;
    FileChooser m_chooseFiles;
    PropertiesRunner m_runProperties;

    QComboBox* m_comboImage = nullptr;
    QPushButton* m_buttonConvert = nullptr;
    QPushButton* m_buttonNew = nullptr;
    QComboBox* m_comboObject = nullptr;
    QPushButton* m_buttonBrowse = nullptr;
    QPushButton* m_buttonEdit = nullptr;
    QTreeWidget* m_listKeys = nullptr;
    QPushButton* m_buttonExit = nullptr;
    QPushButton* m_buttonDelete = nullptr;
    CJexPanDesignDlg* m_design = nullptr;
};
