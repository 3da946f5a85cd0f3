#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class QPainter;

namespace quorlen {

// The text of a copy's preview laid out for a width: one paragraph per line of the text,
// wrapped at word boundaries (and inside a word too long for the width), with `lineSpacing`
// between lines. Positions are UTF-16 units of the whole text; points are relative to the
// top-left corner of the laid-out text.
class PreviewTextLayout {
public:
    static constexpr qreal lineSpacing = 4;

    // A run of characters drawn in its own colour, and underlined when asked.
    struct Run {
        qsizetype start = 0;
        qsizetype length = 0;
        QColor colour;
        bool underline = false;
    };

    PreviewTextLayout();
    ~PreviewTextLayout();
    PreviewTextLayout(const PreviewTextLayout&) = delete;
    PreviewTextLayout& operator=(const PreviewTextLayout&) = delete;

    // New text drops the layout; it is made again by the next `layout`.
    void setText(const QString& text, const QFont& font);
    const QString& text() const { return m_text; }

    // Lays the text out `width` wide (at least 1) unless it already is; the height it takes.
    qreal layout(qreal width);
    // The height the text takes `width` wide: from the last few widths laid out, or laid out
    // now. Layouts ask for several widths in turn, and a long copy takes long to lay out.
    qreal heightFor(qreal width);
    // The width the text was last laid out in; 0 before the first layout.
    qreal width() const { return m_width; }
    qreal height() const { return m_height; }

    // The character whose glyph covers `point`; none beside the end of a line, between lines
    // or outside the text.
    std::optional<qsizetype> characterAt(QPointF point) const;
    // Where the character at `index` is drawn, on its line; none for a line break or past the
    // end.
    std::optional<QRectF> characterBox(qsizetype index) const;

    // Draws the paragraphs that meet `clip` (in the text's own coordinates) at `origin`: the
    // text in `colour`, the runs (ordered, not overlapping) in theirs.
    void draw(QPainter& painter, QPointF origin, const QRectF& clip, const QColor& colour,
              const std::vector<Run>& runs) const;

    // How many paragraphs keep their lines between draws; the others keep only their height.
    static constexpr std::size_t keptLayouts = 256;

private:
    struct Paragraph {
        qsizetype start = 0;
        qsizetype length = 0;
        qreal top = 0;
        qreal height = 0;
    };
    // Lays one paragraph out at the current width into `into`; its height.
    qreal layOut(const Paragraph& paragraph, QTextLayout& into) const;
    // The lines of a paragraph, laid out again when they were not kept.
    const QTextLayout& lines(std::size_t index) const;
    // The paragraph that holds the height `y`, or the one after it when `y` falls between two.
    std::size_t paragraphAt(qreal y) const;
    void drawLine(QPainter& painter, QPointF at, const Paragraph& paragraph, const QTextLine& line,
                  const QColor& colour, const std::vector<Run>& runs) const;

    QString m_text;
    QFont m_font;
    std::vector<Paragraph> m_paragraphs;
    // A copy of many short lines would otherwise hold a layout for each of them.
    mutable std::unordered_map<std::size_t, std::unique_ptr<QTextLayout>> m_kept;
    mutable std::vector<std::size_t> m_keptOrder;    // oldest first
    std::vector<std::pair<qreal, qreal>> m_heights;  // width and height, the newest last
    qreal m_width = 0;
    qreal m_height = 0;
    bool m_laidOut = false;
};

}  // namespace quorlen
