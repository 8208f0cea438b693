/*
 * Fills a version dialog once, when it is first shown: setVisible calls OnInitDialog, which asks
 * ListModuleVersions twice, first for the size and then to fill a vector of fixed-size rows closed
 * by an end row. A list that changed between the two calls is tried again. FillRows copies the
 * rows into the tree, and the running program's product version, read through CVerInfo, becomes
 * the version label. ListModuleVersions takes the version modules from the base definition and
 * reads each one's file in the program folder.
 */
#include "CJexVrmn.h"

#include "CDefBaseInfo.h"
#include "CJexCtrlApi.h"
#include "CVerInfo.h"
#include "JexDisplayText.h"
#include "JexPath.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>

#include <cstring>
#include <filesystem>
#include <new>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kLanguageBlock = "040904b0";
// Pixel widths of the Module, Version and Product Name columns; their sum, 432, also sizes the
// list.
constexpr int kColumnWidths[] = {128, 64, 240};
// A list that keeps changing between sizing and filling is given up after this many tries.
constexpr int kFillTries = 3;

// Copies at most N - 1 bytes, cut where JexCutLength says, and always ends the field with a
// terminator.
template <std::size_t N>
void CopyCut(char (&field)[N], std::string_view text)
{
    const std::size_t length = JexCutLength(text, N - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

// strnlen is bounded by the field's size, so a field without a terminator is read only up to its
// capacity.
QString Shown(const char* field, std::size_t capacity)
{
    return JexToDisplay(std::string_view(field, ::strnlen(field, capacity)));
}

} // namespace

CJexVrmn::CJexVrmn(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle("About Orlak");
    m_labelIcon = new QLabel(this);
    m_labelIcon->setObjectName("labelIcon");
    auto* labelName = new QLabel("Orlak", this);
    labelName->setObjectName("labelName");
    m_labelVersion = new QLabel(this);
    m_labelVersion->setObjectName("labelVersion");
    auto* labelVerInfo = new QLabel("Version Information", this);
    labelVerInfo->setObjectName("labelVerInfo");

    m_listModule = new QTreeWidget(this);
    m_listModule->setObjectName("listModule");
    m_listModule->setAccessibleName(tr("Programs and their versions"));
    m_listModule->setRootIsDecorated(false);
    m_listModule->setUniformRowHeights(true);
    m_listModule->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listModule->setHeaderLabels({"Module", "Version", "Product Name"});
    int listWidth = 0;
    for (int column = 0; column < 3; ++column) {
        m_listModule->setColumnWidth(column, kColumnWidths[column]);
        listWidth += kColumnWidths[column];
    }
    // Makes room for all three columns and both sides of the frame.
    m_listModule->setMinimumWidth(listWidth + 2 * m_listModule->frameWidth() + 24);

    m_buttonClose = new QPushButton("Close", this);
    m_buttonClose->setObjectName("buttonClose");
    m_buttonClose->setDefault(true);
    connect(m_buttonClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_labelIcon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(labelName, 0, 1);
    layout->addWidget(m_labelVersion, 1, 1);
    layout->addWidget(labelVerInfo, 2, 0, 1, 2);
    layout->addWidget(m_listModule, 3, 0, 1, 2);
    layout->addWidget(m_buttonClose, 4, 0, 1, 2, Qt::AlignRight);
    layout->setColumnStretch(1, 1);
}

CJexVrmn::~CJexVrmn() = default;

void CJexVrmn::setVisible(bool visible)
{
    // Filled only on the first showing; later showings keep what is there.
    if (visible && !m_initDone)
        OnInitDialog();
    QDialog::setVisible(visible);
}

int CJexVrmn::OnInitDialog()
{
    m_initDone = true;
    // Everything is cleared first, so any early return below leaves only the fixed texts.
    m_listModule->clear();
    m_labelIcon->clear();
    m_labelVersion->clear();
    m_strVersion.clear();

    std::vector<_VersionDialog_ModuleRow> block;
    bool built = false;
    try {
        for (int attempt = 0; attempt < kFillTries && !built; ++attempt) {
            const std::size_t size = ListModuleVersions();
            // Size 0 means failure; a size that is not a whole number of rows cannot be laid out.
            // Example: three modules give four rows, the last being the end row.
            if (size == 0 || size % sizeof(_VersionDialog_ModuleRow) != 0)
                return 0;
            block.assign(size / sizeof(_VersionDialog_ModuleRow), _VersionDialog_ModuleRow{});
            // A fill that returns a different size means the list changed after sizing, so the
            // loop sizes again, up to kFillTries times.
            built = ListModuleVersions(block) == size;
        }
    } catch (const std::bad_alloc&) {
        // A block too large to allocate ends the filling like any other failure.
        return 0;
    }
    if (!built)
        return 0;

    m_labelIcon->setPixmap(QPixmap(":/jexscr/jexvrmn.png"));
    FillRows(block);
    block.clear();

    std::string productVersion;
    // The result is not checked: an empty product version leaves the text at "Version" alone.
    CVerInfo().GetContents(ProgramFilePath(), "ProductVersion", kLanguageBlock, productVersion);
    m_strVersion = "Version";
    if (!productVersion.empty())
        m_strVersion += " " + productVersion;
    m_labelVersion->setText(JexToDisplay(m_strVersion));
    return 1;
}

void CJexVrmn::FillRows(std::span<const _VersionDialog_ModuleRow> rows)
{
    for (const _VersionDialog_ModuleRow& row : rows) {
        // Rows after the end row are ignored; ListModuleVersions writes it just after the last
        // module.
        if (row.IsEnd())
            break;
        auto* line = new QTreeWidgetItem(m_listModule);
        line->setText(0, Shown(row.module, sizeof row.module));
        line->setText(1, Shown(row.version, sizeof row.version));
        line->setText(2, Shown(row.product, sizeof row.product));
    }
}

std::size_t CJexVrmn::ListModuleVersions(std::span<_VersionDialog_ModuleRow> block)
{
    CDefBaseInfo base;
    std::vector<_BaseDefinition_VersionModuleInformation> modules;
    if (!base.GetVerMdlInfo(nullptr, modules))
        return 0;
    // One row per module plus the end row.
    const std::size_t rows = modules.size() + 1;
    const std::size_t size = rows * sizeof(_VersionDialog_ModuleRow);
    // A null span is the size query, answered before any file is touched.
    if (block.data() == nullptr)
        return size;
    // A block too small for the current list is refused before any row is written.
    if (block.size() < rows)
        return 0;

    std::string folder;
    if (!CJexCtrlApi().GetActFolPath(DEFBS_ENV_FOLDER_BIN, folder))
        return 0;
    // One nameless module rejects the whole list, before any row is written.
    for (const _BaseDefinition_VersionModuleInformation& module : modules)
        if (module.fileName.empty())
            return 0;

    const CVerInfo verInfo;
    std::string fileVersion;
    std::string productName;
    for (std::size_t i = 0; i < modules.size(); ++i) {
        const std::string& name = modules[i].fileName;
        const std::string path = JexJoinPath(folder, JexNativePath(name));
        verInfo.GetContents(path, "FileVersion", kLanguageBlock, fileVersion);
        verInfo.GetContents(path, "ProductName", kLanguageBlock, productName);
        _VersionDialog_ModuleRow& row = block[i];
        CopyCut(row.module, name);
        CopyCut(row.version, fileVersion);
        CopyCut(row.product, productName);
    }
    // The end row is a value-initialized row.
    block[modules.size()] = _VersionDialog_ModuleRow{};
    return size;
}

std::string CJexVrmn::ProgramFilePath() const
{
    std::string folder;
    if (!CJexCtrlApi().GetActFolPath(DEFBS_ENV_FOLDER_BIN, folder))
        return {};
    std::error_code error;
    // The running program's file name is read from the /proc/self/exe link; only its last part is
    // kept and joined to the program folder.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || self.filename().empty())
        return {};
    return JexJoinPath(folder, self.filename().string());
}
