/*
 * Paints a CJournalText in a fixed-pitch font on a scroll area whose vertical bar counts lines and
 * whose horizontal bar counts pixels. The view holds only a pointer from SetText, so that text
 * must stay alive while the view can paint. paintEvent draws only the rows inside the dirty
 * rectangle, starting at TopLine. Mark stores a place and length, scrolls both bars so the place
 * is in sight, and the next paint fills the highlight behind that line's text. Column positions
 * are byte counts times the advance of 'M'.
 */
#include "CJournalView.h"

#include "JexDisplayText.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

// Control bytes (a damaged or binary file) are shown as dots instead of boxes.
QString Shown(std::string_view bytes)
{
    // A copy, because the text is const. Control bytes other than tab become dots, while bytes
    // from 0x80 up are left for JexToDisplay.
    std::string printable(bytes);
    for (char& c : printable)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
            c = '.';
    QString text = JexToDisplay(printable);
    text.replace(QLatin1Char('\t'), QLatin1String("        "));
    return text;
}

} // namespace

CJournalView::CJournalView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    // A fixed-pitch font makes every byte column one 'M' advance wide, which Mark, paintEvent and
    // UpdateScrollBars all rely on.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

// The old mark is dropped because its place may not exist in the new text. Both bars go back to
// the start before their ranges are recomputed from the new line count.
void CJournalView::SetText(const CJournalText* text)
{
    m_text = text;
    m_mark.reset();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    UpdateScrollBars();
    viewport()->update();
}

int CJournalView::LinesInSight() const
{
    const int line = fontMetrics().lineSpacing();
    // Never below 1, even when the viewport is shorter than one line. For example, a 300 px
    // viewport with 17 px spacing gives 17.
    return std::max(1, viewport()->height() / std::max(1, line));
}

// The vertical bar's value is a line index, not pixels.
std::size_t CJournalView::TopLine() const { return std::size_t(verticalScrollBar()->value()); }

void CJournalView::UpdateScrollBars()
{
    const std::size_t lines = m_text ? m_text->LineCount() : 0;
    const int sight = LinesInSight();
    QScrollBar* v = verticalScrollBar();
    // The maximum is lines minus lines in sight, so the last line can reach the bottom row. For
    // example, 5001 lines with 17 in sight gives 4984, a text shorter than the viewport gives 0,
    // and the result is capped at INT_MAX.
    v->setRange(0, int(std::min<std::size_t>(std::max<std::ptrdiff_t>(0, std::ptrdiff_t(lines) - sight), INT_MAX)));
    v->setPageStep(sight);
    v->setSingleStep(1);
    // The content width is the longest line in bytes, capped at 100000, times the 'M' advance. The
    // extra 8 px covers the 4 px left margin used in paintEvent.
    const int width = fontMetrics().horizontalAdvance(QLatin1Char('M')) * int(std::min<std::size_t>(
                                                                               m_text ? m_text->LongestLine() : 0, 100000));
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, std::max(0, width + 8 - viewport()->width()));
    h->setPageStep(viewport()->width());
    h->setSingleStep(fontMetrics().horizontalAdvance(QLatin1Char('M')));
}

// A resize changes the lines in sight and the viewport width, and both bar ranges depend on them.
void CJournalView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void CJournalView::Mark(const JournalPlace& place, std::size_t length)
{
    m_mark = place;
    m_markLength = length;
    const int sight = LinesInSight();
    const std::size_t top = TopLine();
    if (place.line < top || place.line >= top + std::size_t(sight))
        verticalScrollBar()->setValue(int(place.line) - sight / 2);
    const int advance = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    const int x = int(place.column) * advance;
    QScrollBar* h = horizontalScrollBar();
    // Scrolls when the mark starts left of the view or ends past its right edge, leaving the mark
    // a third of the viewport width from the left.
    if (x < h->value() || x + int(length) * advance > h->value() + viewport()->width())
        h->setValue(std::max(0, x - viewport()->width() / 3));
    viewport()->update();
}

void CJournalView::paintEvent(QPaintEvent* event)
{
    if (!m_text)
        return;
    QPainter painter(viewport());
    painter.setFont(font());
    const QFontMetrics fm = fontMetrics();
    const int lineHeight = fm.lineSpacing();
    // A 4 px left margin, shifted left by the horizontal pixel offset.
    const int x = 4 - horizontalScrollBar()->value();
    const std::size_t top = TopLine();
    // Row 0 is the top line. Only the rows the dirty rectangle touches are drawn.
    const int firstRow = event->rect().top() / lineHeight;
    const int lastRow = event->rect().bottom() / lineHeight;
    for (int row = firstRow; row <= lastRow; ++row) {
        const std::size_t line = top + std::size_t(row);
        // Past the last line, the rest of the viewport keeps the background filled by autofill.
        if (line >= m_text->LineCount())
            break;
        const int y = row * lineHeight;
        const std::string_view bytes = m_text->Line(line);
        // The highlight is filled before the text so the text is drawn on top of it.
        if (m_mark && m_mark->line == line) {
            const int advance = fm.horizontalAdvance(QLatin1Char('M'));
            const QRect marked(x + int(m_mark->column) * advance, y, int(m_markLength) * advance, lineHeight);
            painter.fillRect(marked, palette().color(QPalette::Highlight));
        }
        painter.drawText(QPoint(x, y + fm.ascent()), Shown(bytes));
    }
}
