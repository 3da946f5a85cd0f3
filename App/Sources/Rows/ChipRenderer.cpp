/*
 * Breaks a composed text into lines, then derives rectangles from those lines and paints them
 * around the glyphs. A caller first gets a Laid from lay and hands it, with the same ComposedText,
 * to shapes, hovered or draw, since the unit ranges in the text are looked up in the laid-out
 * lines. Drawing asks for the shapes, and these ask which link is hovered, so one change of the
 * pointer or the search shows at the next draw without a new layout.
 */
#include "ChipRenderer.h"

#include "Panel/Metrics.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QTextLine>

#include <algorithm>
#include <cmath>

namespace quorlen {

namespace {

constexpr qreal kChipGrow = 1.5;
constexpr qreal kMarkGrow = 1;
constexpr qreal kUnderlineGap = 1.5;
constexpr qreal kUnderlineHeight = 1;
const QString kEllipsis = QStringLiteral("\u2026");

// The horizontal extent of units [from, to) on one line, or none when they are not on it.
std::optional<std::pair<qreal, qreal>> extent(const QTextLine& line, qsizetype from, qsizetype to)
{
    const qsizetype lineFrom = line.textStart();
    const qsizetype lineTo = lineFrom + line.textLength();
    // The range is cut to the line, so a stretch that wraps gives one extent on each line it
    // touches. Units 5 to 12 on a line holding 0 to 8 leave 5 to 8.
    const qsizetype a = std::max(from, lineFrom);
    const qsizetype b = std::min(to, lineTo);
    if (a >= b) return std::nullopt;
    const qreal x1 = line.cursorToX(int(a));
    const qreal x2 = line.cursorToX(int(b));
    // In right-to-left text the later unit lies further left, so the two positions are put in
    // order to keep the width from going negative.
    return std::pair{std::min(x1, x2), std::max(x1, x2)};
}

// The typographic box of units on a line for a font: from the line's baseline up by the font's
// ascent and down by its descent.
QRectF box(const QTextLine& line, std::pair<qreal, qreal> x, const QFontMetricsF& metrics)
{
    const qreal baseline = line.y() + line.ascent();
    return QRectF(x.first, baseline - metrics.ascent(), x.second - x.first,
                  metrics.ascent() + metrics.descent());
}

QPainterPath rounded(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

}  // namespace

ChipRenderer::Laid ChipRenderer::lay(const ComposedText& text, qreal width,
                                     std::optional<int> lineLimit)
{
    Laid laid;
    laid.layout = std::make_unique<QTextLayout>(text.text, text.font);
    QTextLayout& layout = *laid.layout;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.setFormats(text.formats);
    layout.setCacheEnabled(true);

    // Lays the lines out, the last one allowed `lastWidth` wide; answers whether text was left.
    qreal y = 0;
    qreal widest = 0;
    // This may run twice over one layout, so it starts the height and the widest line afresh. It
    // refers to both variables outside it, which afterwards hold the values of the last run.
    auto pass = [&](qreal lastWidth) {
        y = 0;
        widest = 0;
        bool left = false;
        int count = 0;
        layout.beginLayout();
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            // Getting another valid line once the limit is used up shows that text is left over.
            // That line is placed but not counted, and adds nothing to the height or the widest
            // line.
            if (lineLimit && count == *lineLimit) {
                left = true;
                line.setNumColumns(0);
                line.setPosition(QPointF(0, y));
                break;
            }
            const bool last = lineLimit && count == *lineLimit - 1;
            line.setLineWidth(last ? lastWidth : width);
            line.setPosition(QPointF(0, y));
            y += line.height();
            widest = std::max(widest, line.naturalTextWidth());
            ++count;
        }
        layout.endLayout();
        return left;
    };
    laid.cut = pass(width);
    // A cut happens only under a line limit, so the limit can be read here. A limit of 0 is cut as
    // well, but has no line to carry an ellipsis.
    if (laid.cut && *lineLimit > 0) {
        // The last line makes room for an ellipsis that says the text goes on.
        const qreal room = QFontMetricsF(text.font).horizontalAdvance(kEllipsis);
        // Only the last line is laid narrower: at width 200 with an ellipsis 12 wide it gets 188,
        // the others still 200. The floor of 1 keeps the width positive where the ellipsis alone
        // would fill the line. The answer is dropped, as the first pass has already settled that
        // the text is cut.
        pass(std::max<qreal>(1, width - room));
        const QTextLine last = layout.lineAt(*lineLimit - 1);
        laid.ellipsis = QPointF(last.naturalTextWidth(), last.y() + last.ascent());
        // The ellipsis takes the colour of the last unit shown, so that it matches a chip or link
        // it follows. Where format ranges overlap, the later one wins.
        const qsizetype end = last.textStart() + last.textLength() - 1;
        for (const QTextLayout::FormatRange& range : text.formats)
            if (end >= range.start && end < range.start + range.length)
                laid.ellipsisColour = range.format.foreground().color();
        widest = std::max(widest, last.naturalTextWidth() + room);
    }
    // Rounding up keeps fractional widths and heights from being clipped: 120.3 becomes 121.
    laid.size = QSizeF(std::ceil(widest), std::ceil(y));
    return laid;
}

std::vector<ChipRenderer::Shape> ChipRenderer::shapes(const Laid& laid,
                                                      const ComposedText& text) const
{
    std::vector<Shape> out;
    const QTextLayout& layout = *laid.layout;
    const std::optional<size_t> link = hovered(laid, text);
    // Links do not count as decoration, so a text with nothing but links is passed over until one
    // of them is hovered.
    if (!text.decorated() && !link) return out;

    const QFontMetricsF chipMetrics(text.chipFont);
    const QFontMetricsF rowMetrics(text.font);
    for (int n = 0; n < layout.lineCount(); ++n) {
        const QTextLine line = layout.lineAt(n);
        if (line.textLength() == 0) continue;
        for (const ComposedText::ChipStretch& chip : text.chips) {
            const auto x = extent(line, chip.range.from, chip.range.to);
            if (!x) continue;
            const QRectF rect = box(line, *x, chipMetrics).adjusted(0, -kChipGrow, 0, kChipGrow);
            // The look is borrowed from the text's chips, so the shapes must not outlive that text
            // or a change to its chips. The range is the whole chip's, even for the piece on one
            // line of a wrapped chip.
            out.push_back({Shape::Kind::chip, rect, chip.range.from, chip.range.to, &chip.look});
            const bool found = chip.look.found || (chip.look.match && !search.isEmpty() &&
                                                   search.matches(QStringList{*chip.look.match}));
            // The highlight follows its chip in the list with the same rectangle, so it is painted
            // over the chip's own fill.
            if (found)
                out.push_back(
                    {Shape::Kind::chipFound, rect, chip.range.from, chip.range.to, &chip.look});
        }
        for (const ComposedText::Stretch& mark : text.marks) {
            const auto x = extent(line, mark.from, mark.to);
            if (!x) continue;
            const QRectF rect =
                box(line, *x, rowMetrics).adjusted(-kMarkGrow, -kMarkGrow, kMarkGrow, kMarkGrow);
            // Unlike a chip's, a mark's range is cut to the line, so each piece names just the
            // units it stands behind.
            out.push_back(
                {Shape::Kind::mark, rect, std::max(mark.from, qsizetype(line.textStart())),
                 std::min(mark.to, qsizetype(line.textStart() + line.textLength())), nullptr});
        }
        if (link) {
            for (const ComposedText::LinkStretch& piece : text.links) {
                // Every stretch with the hovered link's address is underlined, so a link in
                // several pieces lights up as one.
                if (piece.url != text.links[*link].url) continue;
                const auto x = extent(line, piece.range.from, piece.range.to);
                if (!x) continue;
                const qreal top = line.y() + line.ascent() + kUnderlineGap;
                out.push_back({Shape::Kind::underline,
                               QRectF(x->first, top, x->second - x->first, kUnderlineHeight),
                               piece.range.from, piece.range.to, nullptr});
            }
        }
    }
    return out;
}

std::optional<size_t> ChipRenderer::hovered(const Laid& laid, const ComposedText& text) const
{
    if (!hover || text.links.empty()) return std::nullopt;
    const QTextLayout& layout = *laid.layout;
    for (int n = 0; n < layout.lineCount(); ++n) {
        const QTextLine line = layout.lineAt(n);
        // The lower bound counts and the upper does not, here and across the line, so a pointer on
        // the edge between two neighbours hits only the second.
        if (hover->y() < line.y() || hover->y() >= line.y() + line.height()) continue;
        for (size_t i = 0; i < text.links.size(); ++i) {
            const auto x = extent(line, text.links[i].range.from, text.links[i].range.to);
            if (x && hover->x() >= x->first && hover->x() < x->second) return i;
        }
    }
    return std::nullopt;
}

void ChipRenderer::draw(QPainter& painter, const QPointF& origin, const Laid& laid,
                        const ComposedText& text) const
{
    const std::vector<Shape> all = shapes(laid, text);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(origin);
    for (const Shape& shape : all) {
        switch (shape.kind) {
            case Shape::Kind::chip: {
                const QPainterPath path = rounded(shape.rect, Metrics::chipRadius());
                if (shape.look->dashed || shape.look->outlined) {
                    QPen pen(shape.look->fill, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
                    pen.setMiterLimit(10);
                    // Dash lengths are in pen widths, so at width 1 this is 2 drawn and 2 left
                    // out.
                    if (shape.look->dashed) pen.setDashPattern({2, 2});
                    painter.strokePath(path, pen);
                } else {
                    painter.fillPath(path, shape.look->fill);
                }
                break;
            }
            case Shape::Kind::chipFound:
                painter.fillPath(rounded(shape.rect, Metrics::chipRadius()), found);
                break;
            case Shape::Kind::mark:
                painter.fillPath(rounded(shape.rect, Metrics::scaledF(3)), found);
                break;
            // Underlines wait for the second loop, which puts them over the glyphs instead of
            // behind them.
            case Shape::Kind::underline:
                break;
        }
    }
    laid.layout->draw(&painter, QPointF(0, 0));
    if (laid.ellipsis) {
        painter.setFont(text.font);
        painter.setPen(laid.ellipsisColour);
        painter.drawText(*laid.ellipsis, kEllipsis);
    }
    for (const Shape& shape : all)
        if (shape.kind == Shape::Kind::underline) painter.fillRect(shape.rect, underline);
    painter.restore();
}

}  // namespace quorlen
