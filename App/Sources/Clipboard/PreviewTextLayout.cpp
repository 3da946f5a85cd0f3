/*
 * Cuts a text into paragraphs, wraps each with QTextLayout and stacks them by top and height.
 * `setText` only finds the paragraph bounds; `layout` then measures every paragraph and stores
 * tops and heights, not the lines themselves. Drawing and hit-testing find a paragraph by binary
 * search over those tops and get its wrapped lines from a bounded store that makes them again when
 * needed. Until `layout` has run after a `setText`, points and characters are not found and
 * nothing is drawn.
 */
#include "Clipboard/PreviewTextLayout.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextOption>

#include <algorithm>

namespace quorlen {

namespace {

bool endsParagraph(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator;
}

}  // namespace

PreviewTextLayout::PreviewTextLayout() = default;
PreviewTextLayout::~PreviewTextLayout() = default;

// Leaves at least one paragraph: an empty text gives one of length 0. Paragraphs leave out their
// line breaks, so "a\r\nb" gives {0, 1} and {3, 1}.
void PreviewTextLayout::setText(const QString& text, const QFont& font)
{
    m_text = text;
    m_font = font;
    // Kept lines are keyed by paragraph index and heights by width alone, so neither may outlive
    // the text they were made from.
    m_paragraphs.clear();
    m_kept.clear();
    m_keptOrder.clear();
    m_heights.clear();
    m_laidOut = false;
    m_width = 0;
    m_height = 0;
    qsizetype start = 0;
    const qsizetype size = m_text.size();
    while (true) {
        qsizetype end = start;
        while (end < size && !endsParagraph(m_text[end])) ++end;
        m_paragraphs.push_back({start, end - start, 0, 0});
        // Checked after the push, so a text ending in a break still gets its empty last paragraph:
        // "a\n" gives {0, 1} and {2, 0}.
        if (end >= size) break;
        // A CRLF ends one paragraph.
        start = end + (m_text[end] == u'\r' && end + 1 < size && m_text[end + 1] == u'\n' ? 2 : 1);
    }
}

// Wraps at `m_width`, which has to be set first. `layout` and `lines` both come through here, so
// lines made again later fit the stored heights. Three lines of height 16 land at 0, 20 and 40 and
// return 56, with no spacing after the last.
qreal PreviewTextLayout::layOut(const Paragraph& paragraph, QTextLayout& into) const
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    into.setText(m_text.mid(paragraph.start, paragraph.length));
    into.setFont(m_font);
    into.setTextOption(option);
    qreal lineTop = 0;
    into.beginLayout();
    for (QTextLine line = into.createLine(); line.isValid(); line = into.createLine()) {
        line.setLeadingIncluded(true);
        // Setting the width makes the line take its text, so its height can be read only after
        // this.
        line.setLineWidth(m_width);
        if (line.lineNumber() > 0) lineTop += lineSpacing;
        line.setPosition(QPointF(0, lineTop));
        lineTop += line.height();
    }
    into.endLayout();
    return lineTop;
}

qreal PreviewTextLayout::layout(qreal width)
{
    width = std::max<qreal>(1, width);
    if (m_laidOut && width == m_width) return m_height;
    m_width = width;
    // These lines were wrapped for the old width or the old text.
    m_kept.clear();
    m_keptOrder.clear();
    // One layout is reused for every paragraph, so measuring a long text never holds all its lines
    // at once.
    QTextLayout scratch;
    qreal y = 0;
    for (std::size_t i = 0; i < m_paragraphs.size(); ++i) {
        Paragraph& paragraph = m_paragraphs[i];
        if (i > 0) y += lineSpacing;
        paragraph.top = y;
        paragraph.height = layOut(paragraph, scratch);
        y += paragraph.height;
    }
    m_height = y;
    m_laidOut = true;
    // Removing an equal width first keeps each width in the list once and moves it to the newest
    // end; a fifth width pushes out the oldest.
    std::erase_if(m_heights, [width](const auto& known) { return known.first == width; });
    m_heights.emplace_back(width, m_height);
    if (m_heights.size() > 4) m_heights.erase(m_heights.begin());
    return m_height;
}

// A remembered width leaves the current layout alone, but an unknown one goes through `layout` and
// so changes `width()`, the tops and the kept lines. Call `layout` with the width to draw in
// before drawing.
qreal PreviewTextLayout::heightFor(qreal width)
{
    // The same clamp as in `layout`, so that a width of 0 finds the height stored under 1.
    width = std::max<qreal>(1, width);
    for (const auto& [known, height] : m_heights)
        if (known == width) return height;
    return layout(width);
}

// The reference lasts until the paragraph is pushed out by a later call, or until a new text or
// width clears the store.
const QTextLayout& PreviewTextLayout::lines(std::size_t index) const
{
    if (const auto kept = m_kept.find(index); kept != m_kept.end()) return *kept->second;
    // The paragraph made first goes first, however recently it was used.
    if (m_keptOrder.size() >= keptLayouts) {
        m_kept.erase(m_keptOrder.front());
        m_keptOrder.erase(m_keptOrder.begin());
    }
    auto made = std::make_unique<QTextLayout>();
    // Without the cache QTextLayout drops most of its shaping data at `endLayout` and has to shape
    // the text again for later use.
    made->setCacheEnabled(true);
    layOut(m_paragraphs[index], *made);
    m_keptOrder.push_back(index);
    return *m_kept.emplace(index, std::move(made)).first->second;
}

// Steps back from the first paragraph that starts below `y`. With tops 0 and 20 and heights of 16,
// 10 gives 0, 18 gives 1 and 40 gives 2, the paragraph count, so callers must check the result.
std::size_t PreviewTextLayout::paragraphAt(qreal y) const
{
    const auto after = std::upper_bound(m_paragraphs.begin(), m_paragraphs.end(), y,
                                        [](qreal at, const Paragraph& p) { return at < p.top; });
    if (after == m_paragraphs.begin()) return 0;
    const std::size_t index = std::size_t(after - m_paragraphs.begin()) - 1;
    const Paragraph& found = m_paragraphs[index];
    return y < found.top + found.height ? index : index + 1;
}

std::optional<qsizetype> PreviewTextLayout::characterAt(QPointF point) const
{
    if (m_text.isEmpty() || !m_laidOut) return std::nullopt;
    const std::size_t index = paragraphAt(point.y());
    if (index >= m_paragraphs.size()) return std::nullopt;
    const Paragraph& paragraph = m_paragraphs[index];
    const qreal y = point.y() - paragraph.top;
    // A point between two paragraphs got the later one, which makes `y` negative here.
    if (y < 0 || y >= paragraph.height) return std::nullopt;
    const QTextLayout& text = lines(index);
    for (int i = 0; i < text.lineCount(); ++i) {
        const QTextLine line = text.lineAt(i);
        if (y < line.y()) return std::nullopt;
        if (y >= line.y() + line.height()) continue;
        const int cursor = line.xToCursor(point.x(), QTextLine::CursorOnCharacter);
        if (cursor < line.textStart() || cursor >= line.textStart() + line.textLength())
            return std::nullopt;
        const qreal from = line.cursorToX(cursor);
        const qreal to = line.cursorToX(text.nextCursorPosition(cursor));
        // `xToCursor` also answers for points beside the text, so the glyph's own edges decide. In
        // right-to-left text the leading edge is the right one, hence min and max.
        if (point.x() < std::min(from, to) || point.x() >= std::max(from, to)) return std::nullopt;
        return paragraph.start + cursor;
    }
    return std::nullopt;
}

std::optional<QRectF> PreviewTextLayout::characterBox(qsizetype index) const
{
    if (!m_laidOut || index < 0 || index >= m_text.size()) return std::nullopt;
    const auto after =
        std::upper_bound(m_paragraphs.begin(), m_paragraphs.end(), index,
                         [](qsizetype at, const Paragraph& p) { return at < p.start; });
    // The first paragraph starts at 0 and `index` is not negative, so there is always one to step
    // back to.
    const std::size_t at = std::size_t(after - m_paragraphs.begin()) - 1;
    const Paragraph& paragraph = m_paragraphs[at];
    const int local = int(index - paragraph.start);
    const QTextLayout& text = lines(at);
    // A break belongs to no paragraph's text: in "ab\ncd" index 2 is local 2 in a paragraph of
    // length 2.
    if (local >= text.text().size()) return std::nullopt;
    const QTextLine line = text.lineForTextPosition(local);
    if (!line.isValid()) return std::nullopt;
    const qreal from = line.cursorToX(local);
    const qreal to = line.cursorToX(text.nextCursorPosition(local));
    return QRectF(std::min(from, to), paragraph.top + line.y(), std::abs(to - from), line.height());
}

void PreviewTextLayout::draw(QPainter& painter, QPointF origin, const QRectF& clip,
                             const QColor& colour, const std::vector<Run>& runs) const
{
    if (!m_laidOut) return;
    for (std::size_t i = paragraphAt(clip.top()); i < m_paragraphs.size(); ++i) {
        const Paragraph& paragraph = m_paragraphs[i];
        if (paragraph.top >= clip.bottom()) break;
        const QTextLayout& text = lines(i);
        for (int n = 0; n < text.lineCount(); ++n) {
            const QTextLine line = text.lineAt(n);
            const qreal top = paragraph.top + line.y();
            if (top + line.height() <= clip.top()) continue;
            if (top >= clip.bottom()) break;
            // Line positions count from the paragraph's top, so only that top is added to the
            // origin.
            drawLine(painter, origin + QPointF(0, paragraph.top), paragraph, line, colour, runs);
        }
    }
}

// Cuts the line where runs begin and end. For a line over 10 to 20 and a run over 15 to 25, 10 to
// 15 is drawn plain and 15 to 20 in the run's colour; the rest of the run falls to the next line.
void PreviewTextLayout::drawLine(QPainter& painter, QPointF at, const Paragraph& paragraph,
                                 const QTextLine& line, const QColor& colour,
                                 const std::vector<Run>& runs) const
{
    const qsizetype lineStart = paragraph.start + line.textStart();
    const qsizetype lineEnd = lineStart + line.textLength();
    const auto segment = [&](qsizetype from, qsizetype to, const QColor& in, bool underline) {
        if (to <= from) return;
        painter.setPen(in);
        const int local = int(from - paragraph.start);
        for (const QGlyphRun& glyphs : line.glyphRuns(local, int(to - from)))
            painter.drawGlyphRun(at, glyphs);
        if (!underline) return;
        const QFontMetricsF metrics(m_font);
        const qreal left = line.cursorToX(local);
        const qreal right = line.cursorToX(int(to - paragraph.start));
        const qreal y = line.y() + line.ascent() + metrics.underlinePos();
        painter.fillRect(QRectF(at.x() + std::min(left, right), at.y() + y, std::abs(right - left),
                                std::max<qreal>(1, metrics.lineWidth())),
                         in);
    };
    // The first run that ends after the line's start; the search relies on the runs being ordered
    // and not overlapping.
    auto run =
        std::lower_bound(runs.begin(), runs.end(), lineStart,
                         [](const Run& r, qsizetype pos) { return r.start + r.length <= pos; });
    qsizetype pos = lineStart;
    for (; run != runs.end() && run->start < lineEnd; ++run) {
        const qsizetype from = std::max(run->start, lineStart);
        const qsizetype to = std::min(run->start + run->length, lineEnd);
        segment(pos, from, colour, false);
        segment(from, to, run->colour, run->underline);
        pos = to;
    }
    segment(pos, lineEnd, colour, false);
}

}  // namespace quorlen
