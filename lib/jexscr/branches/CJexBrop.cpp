/*
 * Edits the data folder and the text and image editor choices in a modal dialog. On the first
 * showing OnInitDialog loads the values from the rules' Start and enables the path fields that
 * belong to a "specify" choice. The browse buttons fill fields through a folder chooser or a file
 * dialog, and OnOK converts every field back, passes the choices and the data folder shown at
 * start to Store, and accepts only when the outcome is done. The radio pairs end up inside their
 * group boxes, so each pair is exclusive on its own.
 */
#include "CJexBrop.h"

#include "CFolderSelect.h"
#include "CJexMsgBox.h"
#include "JexDisplayText.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Shown when a field's text cannot be converted for storage, before anything is passed to the
// rules.
constexpr const char* kMsgNotStorable = "The text holds characters that cannot be stored in the definition files.";

// Sets the object name and returns the same widget, so creating and naming fit one expression.
template <class T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(name);
    return widget;
}

// Radio buttons, then "Path : ", its field and "Browse".
QGroupBox* EditorGroup(QWidget* parent, const char* title, QRadioButton* system, QRadioButton* specify,
                       QLabel* label, QLineEdit* field, QPushButton* browse)
{
    // The radio buttons span all three grid columns; the label's buddy makes its mnemonic focus
    // the path field.
    auto* group = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(group);
    grid->addWidget(system, 0, 0, 1, 3);
    grid->addWidget(specify, 1, 0, 1, 3);
    label->setBuddy(field);
    grid->addWidget(label, 2, 0);
    grid->addWidget(field, 2, 1);
    grid->addWidget(browse, 2, 2);
    return group;
}

} // namespace

CJexBrop::CJexBrop(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Option");
    m_labelDataFolder = Named(new QLabel("Data Folder(&D) : ", this), "labelDataFolder");
    m_editDataFolder = Named(new QLineEdit(this), "editDataFolder");
    m_buttonBrowseFolder = Named(new QPushButton("Browse(&B)", this), "buttonBrowseFolder");
    m_labelDataFolder->setBuddy(m_editDataFolder);

    // Created without a parent; adding them to the group's grid reparents them to the group box,
    // which is what makes each radio pair exclusive apart from the other.
    m_radioTextSystem = Named(new QRadioButton("According to system(&T)"), "radioTextSystem");
    m_radioTextSpecify = Named(new QRadioButton("Specify the text editor(&S)"), "radioTextSpecify");
    m_labelTextPath = Named(new QLabel("Path(&P) : "), "labelTextPath");
    m_editTextPath = Named(new QLineEdit, "editTextPath");
    m_buttonBrowseText = Named(new QPushButton("Browse(&R)"), "buttonBrowseText");
    m_groupText = EditorGroup(this, "Text Editor", m_radioTextSystem, m_radioTextSpecify, m_labelTextPath,
                              m_editTextPath, m_buttonBrowseText);
    m_groupText->setObjectName("groupText");

    m_radioImageSystem = Named(new QRadioButton("According to system(&I)"), "radioImageSystem");
    m_radioImageSpecify = Named(new QRadioButton("Specify the image editor(&Y)"), "radioImageSpecify");
    m_labelImagePath = Named(new QLabel("Path(&H) : "), "labelImagePath");
    m_editImagePath = Named(new QLineEdit, "editImagePath");
    m_buttonBrowseImage = Named(new QPushButton("Browse(&L)"), "buttonBrowseImage");
    m_groupImage = EditorGroup(this, "Image Editor", m_radioImageSystem, m_radioImageSpecify, m_labelImagePath,
                               m_editImagePath, m_buttonBrowseImage);
    m_groupImage->setObjectName("groupImage");

    auto* buttons = new QDialogButtonBox(this);
    m_buttonOk = Named(buttons->addButton("OK", QDialogButtonBox::AcceptRole), "buttonOk");
    m_buttonOk->setDefault(true);
    m_buttonCancel = Named(buttons->addButton("Cancel", QDialogButtonBox::RejectRole), "buttonCancel");

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_labelDataFolder);
    folderRow->addWidget(m_editDataFolder, 1);
    folderRow->addWidget(m_buttonBrowseFolder);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(folderRow);
    layout->addWidget(m_groupText);
    layout->addWidget(m_groupImage);
    layout->addWidget(buttons);
    setMinimumWidth(480);

    connect(m_radioTextSystem, &QRadioButton::clicked, this, &CJexBrop::OnBnClickedRadioTextSystem);
    connect(m_radioTextSpecify, &QRadioButton::clicked, this, &CJexBrop::OnBnClickedRadioTextSpecify);
    connect(m_radioImageSystem, &QRadioButton::clicked, this, &CJexBrop::OnBnClickedRadioImageSystem);
    connect(m_radioImageSpecify, &QRadioButton::clicked, this, &CJexBrop::OnBnClickedRadioImageSpecify);
    connect(m_buttonBrowseFolder, &QPushButton::clicked, this, &CJexBrop::OnBnClickedButtonBrowseFolder);
    connect(m_buttonBrowseText, &QPushButton::clicked, this, &CJexBrop::OnBnClickedButtonBrowseText);
    connect(m_buttonBrowseImage, &QPushButton::clicked, this, &CJexBrop::OnBnClickedButtonBrowseImage);
    connect(m_buttonOk, &QPushButton::clicked, this, &CJexBrop::OnOK);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

CJexBrop::~CJexBrop() = default;

// Returns exec's result, QDialog::Accepted only after OnOK accepts.
int CJexBrop::DoModal()
{
    return exec();
}

void CJexBrop::setVisible(bool visible)
{
    // As in the branch window, setup waits for the first showing and runs once.
    if (visible && !m_initDone) {
        m_initDone = true;
        OnInitDialog();
    }
    QDialog::setVisible(visible);
}

void CJexBrop::OnInitDialog()
{
    const OptionStart start = m_rules.Start();
    // The data folder shown at start is kept to be passed to Store with the choices.
    m_initialDataFolder = start.initialDataFolder;
    m_editDataFolder->setText(JexToDisplay(start.shown.dataFolder));
    m_editTextPath->setText(JexToDisplay(start.shown.textEditor));
    m_editImagePath->setText(JexToDisplay(start.shown.imageEditor));
    (start.shown.specifyText ? m_radioTextSpecify : m_radioTextSystem)->setChecked(true);
    (start.shown.specifyImage ? m_radioImageSpecify : m_radioImageSystem)->setChecked(true);
    // setChecked does not emit clicked, so the fields are enabled here rather than by the radio
    // slots.
    EnableEditors();
}

void CJexBrop::EnableEditors()
{
    // Path field and browse button are usable only while their "specify" radio is checked.
    const bool text = m_radioTextSpecify->isChecked();
    m_editTextPath->setEnabled(text);
    m_buttonBrowseText->setEnabled(text);
    const bool image = m_radioImageSpecify->isChecked();
    m_editImagePath->setEnabled(image);
    m_buttonBrowseImage->setEnabled(image);
}

// Connected to clicked, so these react to the operator's clicks only; OnInitDialog covers the
// initial state.
void CJexBrop::OnBnClickedRadioTextSystem() { EnableEditors(); }
void CJexBrop::OnBnClickedRadioTextSpecify() { EnableEditors(); }
void CJexBrop::OnBnClickedRadioImageSystem() { EnableEditors(); }
void CJexBrop::OnBnClickedRadioImageSpecify() { EnableEditors(); }

void CJexBrop::OnBnClickedButtonBrowseFolder()
{
    CFolderSelect chooser;
    // The chooser starts at the folder typed in the field; a cancelled chooser leaves the field as
    // it was.
    if (!chooser.DoModal(this, CFolderSelect::kFlagFileSystemFolder, JexFromDisplay(m_editDataFolder->text())))
        return;
    std::string chosen;
    chooser.GetSelectStr(chosen);
    // An empty selection leaves the field unchanged.
    if (!chosen.empty())
        m_editDataFolder->setText(JexToDisplay(chosen));
}

void CJexBrop::OnBnClickedButtonBrowseText() { BrowseProgram(m_editTextPath); }
void CJexBrop::OnBnClickedButtonBrowseImage() { BrowseProgram(m_editImagePath); }

void CJexBrop::BrowseProgram(QLineEdit* field)
{
    QFileDialog dialog(this);
    dialog.setObjectName("dialogProgram");
    // Uses Qt's own dialog instead of the platform's; ReadOnly offers no creating, renaming or
    // deleting in it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ReadOnly);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Programs carry no name ending here; a filter on the execute permission would also keep
    // Open disabled until the dialog has read every file's permissions.
    dialog.setNameFilter("Executable File (*)");
    // The field shows the path's bytes; the file system names them in its own encoding.
    const std::string bytes = JexFromDisplay(field->text());
    const QFileInfo start(QFile::decodeName(QByteArray::fromStdString(bytes)));
    // An existing file opens its folder with the file selected, an existing folder opens itself,
    // and anything else, an empty field included, starts at the root.
    if (!bytes.empty() && start.isFile()) {
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    } else if (!bytes.empty() && start.isDir()) {
        dialog.setDirectory(start.absoluteFilePath());
    } else {
        dialog.setDirectory(QDir::rootPath());
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList chosen = dialog.selectedFiles();
    if (!chosen.isEmpty() && !chosen.front().isEmpty())
        field->setText(JexToDisplay(QFile::encodeName(QDir::cleanPath(chosen.front())).toStdString()));
}

void CJexBrop::OnOK()
{
    OptionChoices choices;
    bool ok = true;
    bool each = true;
    // All three fields are checked, including a path field disabled because its "According to
    // system" radio is chosen.
    choices.dataFolder = JexFromDisplay(m_editDataFolder->text(), &each);
    ok = ok && each;
    choices.textEditor = JexFromDisplay(m_editTextPath->text(), &each);
    ok = ok && each;
    choices.imageEditor = JexFromDisplay(m_editImagePath->text(), &each);
    ok = ok && each;
    if (!ok) {
        CJexMsgBox::Warning(this, kMsgNotStorable);
        return;
    }
    // The radios are read only after every text converted, since a failed conversion returns
    // before this point.
    choices.specifyText = m_radioTextSpecify->isChecked();
    choices.specifyImage = m_radioImageSpecify->isChecked();
    const OptionOutcome outcome = m_rules.Store(choices, m_initialDataFolder);
    // Store may hand back a data folder text that replaces the field, whether or not it succeeds.
    if (outcome.dataFolderText)
        m_editDataFolder->setText(JexToDisplay(*outcome.dataFolderText));
    if (!outcome.message.empty())
        CJexMsgBox::Warning(this, JexToDisplay(outcome.message));
    // Without done the dialog stays open with the warning shown, so the operator can correct the
    // values.
    if (outcome.done)
        accept();
}
