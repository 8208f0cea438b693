#pragma once
// The record view of a program document: the file's number and title above the record grid,
// and the Edit menu's commands (Cut, Copy, Paste, Range Paste, Find, Zoom) carried out on the
// grid, the clipboard and the document.

#include "CTxtView.h"
#include "PgmFieldEdits.h"

#include <QPoint>
#include <QWidget>

#include <functional>

#include <optional>
#include <string>

class CTxtDoc;
class QLabel;

class CPgmView : public QWidget {
    Q_OBJECT
public:
    // The clipboard's type for the editor's fields and records.
    static constexpr const char* kClipMime = "application/x-jexw-pgm";

    CPgmView(CTxtDoc& doc, QWidget* parent = nullptr);

    CTxtView* Grid() const { return m_grid; }
    CTxtDoc& Document() const { return m_doc; }

    // Font size in tenths of a point (120 or 240) and the face of the editor font.
    void SetFontFace(const QString& face);
    void SetFontSize(int tenths);
    int FontSize() const { return m_fontSize; }

    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnEditRangePaste();
    // From the menu: always with the dialog. From the toolbar: repeats the last search.
    void OnEditFind();
    void OnEditFindNext();
    void OnEditZoom();
    void OnCopyField();
    void OnCopyRecord();

    // Where the Range Paste and Search dialogs get their answers; tests replace them.
    struct RangeAnswer {
        std::size_t first = 0, last = 0;
    };
    using RangeAsker = std::function<std::optional<RangeAnswer>(QWidget*, std::size_t current, std::size_t count)>;
    struct SearchAnswer {
        std::string text;
        bool up = false;
    };
    using SearchAsker = std::function<std::optional<SearchAnswer>(QWidget*, const QString& title,
                                                                  const std::string& text, int width)>;
    // The edit dialogs: one field of one record (or of every record when record is nothing).
    using FieldAsker = std::function<PgmEdits::DlgResult(QWidget*, std::optional<std::size_t> record, int field,
                                                         PgmEdits::DlgMode mode, const QString& info)>;
    void SetFieldAsker(FieldAsker asker) { m_askField = std::move(asker); }

    // A double-click on a bit field's cell: its bit-field dialog for that record.
    void OnBitFieldDoubleClicked(std::size_t record, int field);
    // A row header: one dialog per field of the record; Cancel puts the record back.
    void OnRowHeaderClicked(std::size_t record);
    // A column header: the field set in every record at once, or for a special bit file one
    // dialog per record.
    void OnColumnHeaderClicked(int field);

    void SetRangeAsker(RangeAsker asker) { m_askRange = std::move(asker); }
    void SetSearchAsker(SearchAsker asker) { m_askSearch = std::move(asker); }

signals:
    void OverwriteChanged(bool overwrite);
    void ModifiedChanged();

private:
    void PutOnClipboard(const PgmRules::ClipBlock& block);
    std::optional<PgmRules::ClipBlock> FromClipboard() const;
    void Paste(bool range);
    void Search(const std::string& text, bool up);
    void Tell(const std::string& text);
    void Changed();

    CTxtDoc& m_doc;
    QLabel* m_title = nullptr;
    CTxtView* m_grid = nullptr;
    QString m_face = "Courier";
    int m_fontSize = 120;
    // Shows one dialog of a walk; false when the walk ends.
    void RunWalk(const PgmEdits::CWalk& walk, bool bitTitles);
    QString RecordInfo(std::size_t record, int field, bool bitTitle) const;

    RangeAsker m_askRange;
    FieldAsker m_askField;
    std::optional<QPoint> m_lastDialogPos;
    SearchAsker m_askSearch;
};
