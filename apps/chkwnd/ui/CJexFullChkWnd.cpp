/*
 * Builds the designer's main dialog: image type and object type choosers and the key list of the
 * chosen object type on the left, and the design area in a scroll area on the right. The dialog
 * owns the model and hands it to the design area. Signals from the combos, the list and the design
 * area reach handlers that update m_imageType, m_objectType and m_entries, then call RebuildList
 * and the design area's ModelChanged. m_filling is set while the code itself changes a combo or
 * the list, so the change handlers ignore those selections. m_modified decides whether changing
 * the image type or exiting asks first, and Exit stores the window place and ends the dialog with
 * Accepted or kStartOldEditor.
 */
#include "CJexFullChkWnd.h"

#include "CDefScrInfo.h"
#include "CJexMsgBox.h"
#include "CJexPanDesignDlg.h"
#include "CJexPanObjDlg.h"
#include "CToolRunner.h"
#include "JexDisplayText.h"
#include "JexPath.h"
#include "ScreenDefinitionRecords.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ChkWnd;

namespace {


// The key list: its lines can be dragged onto the design area.
class CJexPanKeyList : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    // Drags offer only the design area's entry format, so drops elsewhere find nothing they
    // accept.
    QStringList mimeTypes() const override { return {CJexPanDesignDlg::kEntryMime}; }
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override
    {
        if (items.isEmpty())
            return nullptr;
        auto* mime = new QMimeData;
        // The payload is the 1-based entry number as decimal text: item 0 is entry 1, so dragging
        // the third line sends "3", which matches the key list row after its title row.
        mime->setData(CJexPanDesignDlg::kEntryMime, QByteArray::number(indexOfTopLevelItem(items.front()) + 1));
        return mime;
    }
};

// The 32 x 32 icon of an object type.
QIcon TypeIcon(int type)
{
    // Starts transparent so only the drawn shape covers the combo's background.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    if (type == kTypeBackground) {
        painter.setBrush(QColor(120, 170, 220));
        painter.drawRect(2, 4, 27, 23);
        painter.setBrush(QColor(90, 150, 80));
        painter.drawPolygon(QPolygon({QPoint(3, 26), QPoint(12, 14), QPoint(19, 22), QPoint(24, 17), QPoint(29, 26)}));
    } else if (type == kTypePlaceBitmap) {
        painter.setBrush(QColor(240, 200, 80));
        painter.drawRect(6, 6, 20, 20);
        painter.setBrush(QColor(200, 60, 60));
        painter.drawEllipse(11, 11, 10, 10);
    } else {
        // Each pair of consecutive types from kTypeTableRect shares a colour; within a pair the
        // odd type is drawn as an ellipse and the even one as a rectangle.
        const QColor colours[3] = {QColor(230, 230, 230), QColor(255, 255, 255), QColor(255, 240, 200)};
        painter.setBrush(colours[(type - kTypeTableRect) / 2]);
        const QRect r(3, 7, 26, 18);
        if (type % 2 == 1)
            painter.drawEllipse(r);
        else
            painter.drawRect(r);
        painter.setFont(QFont(painter.font().family(), 7));
        // The letter marks the group: T up to kTypeTableRound, S up to kTypeSystemKeyRound, F for
        // the rest.
        painter.drawText(r, Qt::AlignCenter, type <= kTypeTableRound ? "T" : type <= kTypeSystemKeyRound ? "S" : "F");
    }
    return QIcon(pixmap);
}

QPushButton* Button(const QString& text, const char* name)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    // With auto-default off, pressing Enter in the dialog does not press whichever button has
    // focus.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// m_model is built with a reference to m_prompt, which the header declares before it, so the
// prompt already exists.
CJexFullChkWnd::CJexFullChkWnd(QWidget* parent)
    : QDialog(parent), m_prompt(this), m_model(std::make_unique<CChkWndModel>(m_prompt))
{
    setObjectName("fullChkWnd");
    setMinimumSize(600, 400);
    setSizeGripEnabled(true);
    // Every object type starts on entry 1, the first line of its key list below the title row.
    m_entries.fill(1);

    auto* execute = new QGroupBox(tr("Execute Mode"));
    auto* executeLayout = new QVBoxLayout(execute);
    auto* imageLabel = new QLabel(tr("Image Type(&I)"));
    m_comboImage = new QComboBox;
    m_comboImage->setObjectName("comboImage");
    imageLabel->setBuddy(m_comboImage);
    m_buttonConvert = Button(tr("Convert(&C)"), "buttonConvert");
    m_buttonNew = Button(tr("New(&N)"), "buttonNew");
    executeLayout->addWidget(imageLabel);
    executeLayout->addWidget(m_comboImage);
    auto* executeButtons = new QHBoxLayout;
    executeButtons->addWidget(m_buttonConvert);
    executeButtons->addWidget(m_buttonNew);
    executeLayout->addLayout(executeButtons);

    auto* select = new QGroupBox(tr("Select Item"));
    auto* selectLayout = new QVBoxLayout(select);
    auto* objectLabel = new QLabel(tr("Object Type(&O)"));
    m_comboObject = new QComboBox;
    m_comboObject->setObjectName("comboObject");
    // Matches the 32 x 32 pixmaps that TypeIcon draws.
    m_comboObject->setIconSize(QSize(32, 32));
    objectLabel->setBuddy(m_comboObject);
    m_buttonBrowse = Button(tr("Browse(&B)"), "buttonBrowse");
    m_buttonEdit = Button(tr("Edit(&P)"), "buttonEdit");
    m_listKeys = new CJexPanKeyList;
    m_listKeys->setObjectName("listKeys");
    m_listKeys->setColumnCount(3);
    m_listKeys->setRootIsDecorated(false);
    // Lines can only be dragged out; the list accepts no drops, and one line at a time is
    // selected.
    m_listKeys->setDragEnabled(true);
    m_listKeys->setDragDropMode(QAbstractItemView::DragOnly);
    m_listKeys->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listKeys->setMinimumWidth(280);
    selectLayout->addWidget(objectLabel);
    selectLayout->addWidget(m_comboObject);
    auto* selectButtons = new QHBoxLayout;
    selectButtons->addWidget(m_buttonBrowse);
    selectButtons->addWidget(m_buttonEdit);
    selectLayout->addLayout(selectButtons);
    selectLayout->addWidget(m_listKeys, 1);

    m_buttonExit = Button(tr("Exit(&X)"), "buttonExit");
    auto* left = new QVBoxLayout;
    left->addWidget(execute);
    left->addWidget(select, 1);
    left->addWidget(m_buttonExit);

    // The design area works on the same model the dialog changes, so both always show one design.
    m_design = new CJexPanDesignDlg(*m_model);
    auto* scroll = new QScrollArea;
    scroll->setWidget(m_design);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMinimumSize(200, 150);
    // The scroll area grows no larger than the design area plus a small margin, so extra window
    // space is not taken by empty scroll room.
    scroll->setMaximumSize(kDesignWidth + 3, kDesignHeight + 3);
    m_buttonDelete = Button(tr("Delete(&D)"), "buttonDelete");
    auto* right = new QVBoxLayout;
    auto* areaLine = new QHBoxLayout;
    areaLine->addWidget(new QLabel(tr("Design Area")));
    areaLine->addStretch(1);
    areaLine->addWidget(m_buttonDelete);
    right->addLayout(areaLine);
    right->addWidget(scroll, 1);

    auto* main = new QHBoxLayout(this);
    main->setMenuBar(MakeMenu());
    main->addLayout(left, 0);
    main->addLayout(right, 1);

    // currentIndexChanged also fires when the code sets an index, which is why each handler checks
    // m_filling.
    connect(m_comboImage, &QComboBox::currentIndexChanged, this, &CJexFullChkWnd::OnCbnSelchangeComboImage);
    connect(m_comboObject, &QComboBox::currentIndexChanged, this, &CJexFullChkWnd::OnCbnSelchangeComboObject);
    connect(m_listKeys, &QTreeWidget::itemSelectionChanged, this, &CJexFullChkWnd::OnListSelectionChanged);
    connect(m_buttonConvert, &QPushButton::clicked, this, &CJexFullChkWnd::OnBnClickedButtonConvert);
    connect(m_buttonNew, &QPushButton::clicked, this, &CJexFullChkWnd::OnBnClickedButtonNew);
    connect(m_buttonBrowse, &QPushButton::clicked, this, &CJexFullChkWnd::OnBnClickedButtonBrowse);
    connect(m_buttonEdit, &QPushButton::clicked, this, &CJexFullChkWnd::OnBnClickedButtonEdit);
    connect(m_buttonExit, &QPushButton::clicked, this, &CJexFullChkWnd::OnBnClickedButtonExit);
    connect(m_buttonDelete, &QPushButton::clicked, this, &CJexFullChkWnd::OnBnClickedButtonDelete);
    connect(m_design, &CJexPanDesignDlg::modified, this, &CJexFullChkWnd::OnDesignModified);
    connect(m_design, &CJexPanDesignDlg::objectPicked, this, &CJexFullChkWnd::OnObjectPicked);
    // The design area calls back here with a function object index to open its properties.
    m_design->SetPropertiesOpener([this](int index) { return RunProperties(index); });

    // Runs last because it fills the combos and the list, and needs every widget and connection in
    // place.
    OnInitDialog();
}

CJexFullChkWnd::~CJexFullChkWnd() = default;

QMenuBar* CJexFullChkWnd::MakeMenu()
{
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(tr("File(&F)"));
    connect(file->addAction(tr("New(&N)")), &QAction::triggered, this, &CJexFullChkWnd::OnBnClickedButtonNew);
    connect(file->addAction(tr("Open(&O)")), &QAction::triggered, this, &CJexFullChkWnd::OnFileOpen);
    // The lambda drops OnFileSave's result, which the action signal cannot use.
    connect(file->addAction(tr("Save(&S)")), &QAction::triggered, this, [this] { OnFileSave(); });
    file->addSeparator();
    connect(file->addAction(tr("Exit(&X)")), &QAction::triggered, this, &CJexFullChkWnd::OnBnClickedButtonExit);
    connect(file->addAction(tr("Change to old(&H)")), &QAction::triggered, this, &CJexFullChkWnd::OnFileChangeToOld);
    // The menu bar's own Edit menu has no action here: the design area's context menu acts.
    QMenu* edit = bar->addMenu(tr("Edit(&E)"));
    edit->addAction(tr("Cut(&X)"));
    edit->addAction(tr("Copy(&C)"));
    edit->addAction(tr("Paste(&P)"));
    return bar;
}

void CJexFullChkWnd::OnInitDialog()
{
    // The stored rectangle is kept as left, top, right and bottom.
    const FullChkWnd::StoredScreen stored = FullChkWnd::ReadScreen();
    // With no stored place the whole design area shows.
    resize(1140, 720);
    // Width and height come from the edges: left 100 and right 1240 give a width of 1140.
    if (!stored.rect.IsEmpty())
        setGeometry(stored.rect.left, stored.rect.top, stored.rect.right - stored.rect.left,
                    stored.rect.bottom - stored.rect.top);
    std::string branch;
    std::string model;
    CDefScrInfo scr;
    // Branch and model names come from the screen definition path and go into the caption.
    scr.GetCurrBrnAndECR(scr.GetScrDefPath(), branch, model);
    setWindowTitle(JexToDisplay(FullChkWnd::Caption(branch, model)));

    m_model->SetFolders(CChkWndModel::BranchFolders({}));
    m_imageTypes = CChkWndModel::ImageTypes({});
    m_model->BuildKeyLists();
    // Filling the image combo under m_filling keeps OnCbnSelchangeComboImage from asking to clear
    // and reloading while the dialog starts.
    m_filling = true;
    for (const _ECRFile_Information& type : m_imageTypes)
        m_comboImage->addItem(QString("%1 - %2").arg(type.fileNo).arg(JexToDisplay(type.title)));
    m_comboImage->setCurrentIndex(0);
    m_filling = false;
    // Depends on m_imageType, so it runs after the image type is settled.
    FillObjectTypes();
    m_model->ReadTableFile();
    m_model->LoadWindowObjects(m_imageType);
    m_model->SelectImageTypeBackground(m_imageType);
    RebuildList();
    m_design->ModelChanged();
    // Loading the first image is not a change the user made.
    SetModified(false);
}

void CJexFullChkWnd::FillObjectTypes()
{
    m_filling = true;
    m_comboObject->clear();
    // Check windows offer every type up to kTypeFreeFunctionRound; other image types stop at
    // kTypePlaceBitmap. Each item's data holds its type, which the handler reads back instead of
    // the index.
    const int last = IsCheckWindow(m_imageType) ? kTypeFreeFunctionRound : kTypePlaceBitmap;
    for (int type = kTypeBackground; type <= last; ++type)
        m_comboObject->addItem(TypeIcon(type), QString::fromLatin1(ObjectTypeName(type)), type);
    m_comboObject->setCurrentIndex(0);
    // Resets to the background type directly, because the combo handler is muted; the design area
    // is told here instead.
    m_objectType = kTypeBackground;
    m_design->SetObjectType(m_objectType);
    m_filling = false;
}

void CJexFullChkWnd::SetModified(bool modified) { m_modified = modified; }

void CJexFullChkWnd::OnDesignModified()
{
    // Any change in the design area marks the image unsaved.
    SetModified(true);
}

// The list --------------------------------------------------------------------------------------

void CJexFullChkWnd::RebuildList()
{
    // Clearing and selecting would otherwise fire OnListSelectionChanged, which could change the
    // background and mark the image modified.
    m_filling = true;
    m_listKeys->clear();
    // Row 0 of the key list holds the column titles and entries start at row 1, so the list must
    // have at least its title row.
    const KeyList& list = m_model->GetKeyList(m_objectType);
    QStringList titles;
    for (const std::string* title : {&list[0].col1, &list[0].col2, &list[0].col3})
        titles << JexToDisplay(*title);
    m_listKeys->setHeaderLabels(titles);
    // A column without a title holds nothing to choose by and takes no room.
    for (int column = 0; column < 3; ++column) {
        // Width is 8 pixels per title character in column 0 and 10 in the others, plus 10: a
        // 4-character title in column 1 gets 50 pixels.
        const int characters = titles[column].size();
        m_listKeys->setColumnHidden(column, characters == 0);
        if (characters > 0)
            m_listKeys->setColumnWidth(column, characters * (column == 0 ? 8 : 10) + 10);
    }
    // Entry i becomes item i - 1, the mapping ListEntry and CJexPanKeyListSelect undo.
    for (std::size_t i = 1; i < list.size(); ++i)
        m_listKeys->addTopLevelItem(new QTreeWidgetItem(QStringList{JexToDisplay(list[i].col1), JexToDisplay(list[i].col2), JexToDisplay(list[i].col3)}));
    // Table types cannot be chosen from the list; Browse only copies bitmaps for backgrounds and
    // placed bitmaps.
    m_listKeys->setEnabled(!IsTableType(m_objectType));
    m_buttonBrowse->setEnabled(m_objectType == kTypeBackground || m_objectType == kTypePlaceBitmap);
    // Backgrounds follow the model's current background; other types resume their last entry. An
    // entry outside the list falls back to 1: with five rows, stored entry 7 becomes 1.
    const int entry = m_objectType == kTypeBackground ? m_model->GetBackgroundEntry() : m_entries[m_objectType];
    SelectListEntry(entry > 0 && entry < static_cast<int>(list.size()) ? entry : 1);
    m_filling = false;
    // Edit is offered for a background only if the selected name ends in .bmp; with no selection
    // entry 1 is checked, and a list with only its title row gives an empty name and no Edit.
    const bool bitmapBackground = m_objectType == kTypeBackground &&
                                  JexToDisplay(list.size() > 1 ? list[ListEntry() > 0 ? ListEntry() : 1].col1 : std::string()).endsWith(".bmp", Qt::CaseInsensitive);
    m_buttonEdit->setEnabled(m_objectType == kTypePlaceBitmap || bitmapBackground);
    // The design area gets the selected entry, or 1 when nothing is selected.
    m_design->SetCurrentEntry(ListEntry() > 0 ? ListEntry() : 1);
}

void CJexPanKeyListSelect(QTreeWidget* list, int entry)
{
    // entry is 1-based; out of range, topLevelItem returns null and nothing is selected.
    if (QTreeWidgetItem* item = list->topLevelItem(entry - 1)) {
        list->setCurrentItem(item);
        item->setSelected(true);
    }
}

void CJexFullChkWnd::SelectListEntry(int entry)
{
    CJexPanKeyListSelect(m_listKeys, entry);
}

int CJexFullChkWnd::ListEntry() const
{
    QTreeWidgetItem* item = m_listKeys->currentItem();
    // Gives the 1-based entry of the current line, or -1 when there is none.
    return item ? m_listKeys->indexOfTopLevelItem(item) + 1 : -1;
}

void CJexFullChkWnd::OnListSelectionChanged()
{
    // Selections made by the code itself are not user choices.
    if (m_filling)
        return;
    const int entry = ListEntry();
    if (entry <= 0)
        return;
    if (m_objectType == kTypeBackground) {
        // Picking a background applies it to the model at once, and marks the image modified only
        // when it differs from the current one.
        if (entry != m_model->GetBackgroundEntry()) {
            m_model->SelectBackground(entry);
            SetModified(true);
            m_design->ModelChanged();
        }
        const std::string& name = m_model->GetKeyList(kTypeBackground)[entry].col1;
        m_buttonEdit->setEnabled(JexToDisplay(name).endsWith(".bmp", Qt::CaseInsensitive));
        return;
    }
    // For other types the entry is only remembered and passed to the design area.
    m_entries[m_objectType] = entry;
    m_design->SetCurrentEntry(entry);
}

// Image and object type ---------------------------------------------------------------------------

void CJexFullChkWnd::OnCbnSelchangeComboImage(int index)
{
    if (m_filling || index < 0)
        return;
    // The combo index of the current image type, used to undo a refused change: image type
    // kFirstImageType + 2 gives index 2.
    const int previous = m_imageType - kFirstImageType;
    // A modified image is cleared only on Ok; on Cancel the combo goes back to the previous index
    // under m_filling, so this handler does not run again.
    if (m_modified && CJexMsgBox::Question(this, tr("Do you want to clear?"), {}, QMessageBox::Ok | QMessageBox::Cancel) !=
                          QMessageBox::Ok) {
        m_filling = true;
        m_comboImage->setCurrentIndex(previous);
        m_filling = false;
        return;
    }
    // Combo order must follow consecutive image type numbers starting at kFirstImageType.
    m_imageType = kFirstImageType + index;
    // Object types reset to background, the old objects and selection go, and the new type's
    // objects and background load before the list and design area refresh.
    FillObjectTypes();
    m_model->RemoveAllObjects();
    m_design->ClearSelection();
    m_model->LoadWindowObjects(m_imageType);
    m_model->SelectImageTypeBackground(m_imageType);
    RebuildList();
    SetModified(false);
    m_design->ModelChanged();
}

void CJexFullChkWnd::OnCbnSelchangeComboObject(int index)
{
    if (m_filling || index < 0)
        return;
    // The type comes from the item data, not the index, since the list of types varies by image
    // type.
    m_objectType = m_comboObject->itemData(index).toInt();
    m_design->SetObjectType(m_objectType);
    RebuildList();
}

void CJexFullChkWnd::OnObjectPicked(int objectType, int entry)
{
    // A picked object whose type the combo does not offer is ignored.
    const int index = m_comboObject->findData(objectType);
    if (index < 0)
        return;
    // Stored before the combo changes, so the RebuildList it triggers selects this entry.
    if (entry > 0)
        m_entries[objectType] = entry;
    if (index != m_comboObject->currentIndex())
        m_comboObject->setCurrentIndex(index);   // rebuilds the list with the entry selected
    else if (entry > 0) {
        // Same type: the entry is selected quietly and passed to the design area directly, as no
        // combo change will rebuild the list.
        m_filling = true;
        SelectListEntry(entry);
        m_filling = false;
        m_design->SetCurrentEntry(entry);
    }
}

// Properties ------------------------------------------------------------------------------------------

bool CJexFullChkWnd::RunProperties(int index)
{
    // index must be a valid index into the model's function objects.
    FunctionObject& object = m_model->Functions()[index];
    if (m_runProperties)
        return m_runProperties(object);
    CJexPanObjDlg dialog(object, *m_model, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The object is overwritten with the dialog's result only when accepted; the return value says
    // whether that happened.
    object = dialog.Object();
    return true;
}

// Commands ----------------------------------------------------------------------------------------------

QStringList CJexFullChkWnd::ChooseFiles(const QString& title, const QString& start, bool save, bool multiple)
{
    // A chooser set through SetFileChooser replaces every dialog.
    if (m_chooseFiles)
        return m_chooseFiles(title, start, save, multiple);
    // Save asks for one .pan file, multiple opens bitmaps, anything else opens one .pan file; a
    // cancelled dialog gives an empty list.
    if (save) {
        const QString path = QFileDialog::getSaveFileName(this, title, start, tr("Data files (*.pan)"));
        return path.isEmpty() ? QStringList() : QStringList{path};
    }
    if (multiple)
        return QFileDialog::getOpenFileNames(this, title, start, tr("bitmap file(*.bmp)"));
    const QString path = QFileDialog::getOpenFileName(this, title, start, tr("Data files (*.pan)"));
    return path.isEmpty() ? QStringList() : QStringList{path};
}

void CJexFullChkWnd::OnBnClickedButtonConvert()
{
    // The image type is padded to three digits: image type 7 names FILE007P.TXT.
    const QString question = m_imageType == kScreenLogo
                                 ? tr("Do you save FILE796P.TXT ?")
                                 : tr("Do you save FILE%1P.TXT and FILE795P.TXT ?").arg(m_imageType, 3, 10, QChar('0'));
    if (CJexMsgBox::Question(this, question, {}, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    // The wait cursor covers only the conversion and is restored before any message box.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = m_model->Convert(m_imageType);
    QApplication::restoreOverrideCursor();
    // Only the background list is rebuilt after converting, and only when it is the one showing.
    if (m_objectType == kTypeBackground)
        RebuildList();
    if (ok)
        CJexMsgBox::Information(this, tr("Normal end"));
    else
        CJexMsgBox::Error(this, tr("Convert err"));
}

void CJexFullChkWnd::OnBnClickedButtonNew()
{
    if (CJexMsgBox::Warning(this, tr("Would you like to save the data and creat a new image?"), {},
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    OnFileSave();
    m_model->RemoveAllObjects();
    m_design->ClearSelection();
    // The new image starts on the model's first background bitmap.
    m_model->SelectBackground(m_model->FirstBackgroundBitmap());
    RebuildList();
    SetModified(false);
    m_design->ModelChanged();
}

void CJexFullChkWnd::OnFileOpen()
{
    const QStringList paths = ChooseFiles(tr("Full Check Window"), "*.pan", false, false);
    if (paths.isEmpty())
        return;
    m_design->ClearSelection();
    // Paths go to the model in the local file name encoding. Only a successful open clears the
    // modified flag; the list and design area refresh either way.
    if (m_model->OpenLayout(QFile::encodeName(paths.front()).toStdString(), m_imageType))
        SetModified(false);
    RebuildList();
    m_design->ModelChanged();
}

bool CJexFullChkWnd::OnFileSave()
{
    QStringList paths = ChooseFiles(tr("Full Check Window"), "untitled.pan", true, false);
    // A cancelled save dialog gives false.
    if (paths.isEmpty())
        return false;
    return m_model->SaveLayout(QFile::encodeName(paths.front()).toStdString());
}

void CJexFullChkWnd::OnBnClickedButtonBrowse()
{
    const bool background = m_objectType == kTypeBackground;
    // Backgrounds are copied into the full-screen folder, placed bitmaps into the icon folder.
    const std::string& folder = background ? m_model->GetFolders().fullScr : m_model->GetFolders().chkIcon;
    const QStringList chosen = ChooseFiles(tr("Copy into branch"), QFile::decodeName(folder.c_str()), false, true);
    std::vector<std::string> files;
    for (const QString& path : chosen)
        files.push_back(QFile::encodeName(path).toStdString());
    // The copy asks through this callback whether to overwrite bitmaps already in the folder; only
    // Yes overwrites.
    FullChkWnd::CopyBitmaps(files, folder, [this] {
        return CJexMsgBox::Question(this, tr("Do you update existing BMP files in branch?")) == QMessageBox::Yes;
    });
    // Key lists are rebuilt so newly copied bitmaps show as entries.
    m_model->BuildKeyLists();
    RebuildList();
}

void CJexFullChkWnd::OnBnClickedButtonEdit()
{
    std::string path;
    const int entry = ListEntry();
    const KeyList& list = m_model->GetKeyList(m_objectType);
    // Nothing happens without a selected entry inside the list.
    if (entry <= 0 || entry >= static_cast<int>(list.size()))
        return;
    if (m_objectType == kTypeBackground && JexToDisplay(list[entry].col1).endsWith(".bmp", Qt::CaseInsensitive))
        path = JexJoinPath(m_model->GetFolders().fullScr, list[entry].col1);
    else if (m_objectType == kTypePlaceBitmap)
        path = JexJoinPath(m_model->GetFolders().chkIcon, list[entry].col1);
    else
        return;
    _ScreenDefinition_InterfaceTable options;
    // The program defaults to xdg-open, unless the screen definition option sets bit 0x2 and gives
    // a non-empty program in select2String.
    QString program = "xdg-open";
    if (CDefScrInfo().GetScrIFTab(nullptr, DEFSCR_SUBSCR_OPTION, options) && (options.selectValue & 0x2) &&
        !options.select2String.empty())
        program = QFile::decodeName(options.select2String.c_str());
    CToolRunner runner(this);
    // The path is quoted so names with spaces reach the program as one argument.
    runner.Run(program, "\"" + QFile::decodeName(path.c_str()) + "\"", {});
    if (!runner.WasStarted()) {
        CJexMsgBox::Error(this, tr("shell exe err"));
        return;
    }
    // After the editor starts, key lists are read again in case the files changed.
    m_model->BuildKeyLists();
    RebuildList();
}

void CJexFullChkWnd::OnBnClickedButtonDelete() { m_design->DeleteSelected(); }

bool CJexFullChkWnd::Exit(bool toOldEditor)
{
    if (m_modified && CJexMsgBox::Warning(this, tr("Would you like to save the data?"), {},
                                          QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        OnFileSave();
    // For a minimized window the normal geometry is stored, so the window reopens at its restored
    // place.
    const QRect frame = isMinimized() ? normalGeometry() : frameGeometry();
    // The window closes either way; a screen definition that cannot be written keeps the old place.
    (void)FullChkWnd::WriteScreen({frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()},
                                  toOldEditor);
    // Set before done so reject or closeEvent cannot run Exit a second time.
    m_exited = true;
    // kStartOldEditor tells the caller to start the classic editor instead.
    done(toOldEditor ? kStartOldEditor : QDialog::Accepted);
    return true;
}

void CJexFullChkWnd::OnBnClickedButtonExit() { Exit(false); }
void CJexFullChkWnd::OnFileChangeToOld() { Exit(true); }

void CJexFullChkWnd::reject()
{
    // Escape goes through Exit, so it asks to save and stores the window place like the Exit
    // button.
    if (!m_exited)
        Exit(false);
}

void CJexFullChkWnd::closeEvent(QCloseEvent* event)
{
    // Closing the window also goes through Exit; the close is always accepted.
    if (!m_exited)
        Exit(false);
    event->accept();
}
