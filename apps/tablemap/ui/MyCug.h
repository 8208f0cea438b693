#pragma once
// The side list beside the canvas: the bitmap list as thumbnails in two columns, the background
// list, the system key list or the existing function list, in one grid. Its rows are dragged onto
// the canvas; a background row is chosen with a click.

#include "TablemapFiles.h"

#include <QTableWidget>

#include <vector>

namespace Tablemap {
struct BitmapEntry;
}

class MyCug : public QTableWidget {
    Q_OBJECT
public:
    enum class Kind { None, Bitmaps, Backgrounds, SystemKeys, ExistingFunctions };
    static constexpr const char* kMimeType = "application/x-jex-tablemap-row";

    explicit MyCug(QWidget* parent = nullptr);

    Kind ListKind() const { return m_kind; }
    void ShowBitmaps(const std::vector<Tablemap::BitmapEntry>& bitmaps);
    void ShowBackgrounds(const std::vector<Tablemap::BitmapEntry>& backgrounds, int current);
    void ShowKeys(Kind kind, const std::vector<Tablemap::KeyRow>& rows);
    const std::vector<Tablemap::KeyRow>& Keys() const { return m_keys; }
    // The entry of a cell: a bitmap's position in the list (2 r + c), a background or a key row.
    int EntryAt(int row, int column) const;

signals:
    void BackgroundChosen(int entry);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Reset(Kind kind, int columns, int rows);

    Kind m_kind = Kind::None;
    int m_entries = 0;
    std::vector<Tablemap::KeyRow> m_keys;
    QPoint m_pressAt;
    int m_pressEntry = -1;
};
