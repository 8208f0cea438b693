#pragma once
// Shows a text journal in a fixed-pitch font, painting only the lines in sight, so that a
// journal of any length scrolls at once. A found text is marked and brought into view.

#include "CJournalText.h"

#include <QAbstractScrollArea>

#include <optional>

class CJournalView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit CJournalView(QWidget* parent = nullptr);

    void SetText(const CJournalText* text);
    // Marks `length` bytes at `place` and scrolls so that they can be seen.
    void Mark(const JournalPlace& place, std::size_t length);
    std::optional<JournalPlace> Marked() const { return m_mark; }
    // The first line in sight.
    std::size_t TopLine() const;
    int LinesInSight() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateScrollBars();

    const CJournalText* m_text = nullptr;
    std::optional<JournalPlace> m_mark;
    std::size_t m_markLength = 0;
};
