/*
 * Turns a parsed line into one string with format ranges, and notes where its chips, links and
 * search marks lie in it. compose() walks the segments once in order and appends through a
 * builder, so positions already recorded stay valid as the text grows. It can start partway into
 * the line or stop early, counting characters of the words' visible text. Invisible joiners and
 * thin gaps keep chips apart from words without opening a place to break the line.
 */
#include "TaggedTextComposer.h"

#include "Text/Unicode.h"

#include <QFontDatabase>

#include <array>
#include <limits>

namespace quorlen {

namespace {

const QString kJoiner = QStringLiteral("\u2060");
// Text may break after a hair space, so the joiners on both sides close the gap to line breaks.
const QString kSpacedJoiner = QStringLiteral("\u2060\u200A\u200A\u2060");
const QString kEllipsis = QStringLiteral("\u2026");
// Chips have their own size before scaling, whatever the size of the row.
constexpr qreal kChipSize = 12;

// Appends text to a composed text. Consecutive pieces in the same format (told by the caller's
// id for it) share one format range, so the layout shapes them as one run.
class Builder {
public:
    explicit Builder(ComposedText& out) : m_out(out) {}

    // Returns where the text landed. With an id equal to the last one the given format is ignored
    // and the last range grows, so one id must stand for one format. "ab" and then "c" under the
    // same id give a single range of length 3.
    ComposedText::Stretch add(QStringView text, const QTextCharFormat& format, int id)
    {
        const qsizetype from = m_out.text.size();
        // Leaves the last id as it was, so an empty piece does not split a run.
        if (text.isEmpty()) return {from, from};
        m_out.text += text;
        if (id == m_lastId && !m_out.formats.isEmpty())
            m_out.formats.back().length += int(text.size());
        else
            m_out.formats.append({int(from), int(text.size()), format});
        m_lastId = id;
        return {from, m_out.text.size()};
    }

private:
    ComposedText& m_out;
    int m_lastId = -1;
};

// Format ids: the row format, the span formats by their style bits, and chips (never merged).
constexpr int kRowId = 0;
// Four style bits give 0 to 15, so span ids run from 1 to 16, clear of the row's 0 and of the
// chips, which count up from 100.
constexpr int kSpanIds = 1;
constexpr int kChipId = 100;
constexpr int kCode = 1;
constexpr int kBold = 2;
constexpr int kItalic = 4;
constexpr int kLink = 8;

// A format that only colours: the font is the layout's own (the row font). Formats name only
// the font properties that differ from it, so the layout resolves fonts quickly.
QTextCharFormat coloured(const QColor& colour)
{
    QTextCharFormat format;
    format.setForeground(colour);
    return format;
}

// `unit` must be the first unit of a character, which is why callers step back over a low
// surrogate.
bool isSpace(QStringView text, qsizetype unit)
{
    return Unicode::isWhiteSpace(Unicode::scalarAt(text, unit).value);
}

// A span's part that is still to be drawn: units [from, to) of its segment's visible text.
struct Part {
    // Points into the parsed line, which must outlive the part; parts live no longer than one pass
    // of compose()'s loop.
    const InlineMarkdown::Span* span;
    qsizetype from;
    qsizetype to;
};

}  // namespace

TaggedTextComposer::TaggedTextComposer(const TaggedTextStyle& style) : m_style(style) {}

QFont TaggedTextComposer::rowFont() const
{
    QFont font = m_style.family;
    font.setPointSizeF(m_style.scaled(m_style.size));
    font.setWeight(m_style.weight);
    return font;
}

QFont TaggedTextComposer::chipFont() const
{
    QFont font = m_style.family;
    font.setPointSizeF(m_style.scaled(kChipSize));
    font.setWeight(QFont::Medium);
    return font;
}

// What goes before the chip at `index`. A word ending right at the chip gets a thin gap. The
// line's start, another chip, a space or an opening bracket gets just the joiner, so "(#tag" stays
// tight.
QString TaggedTextComposer::lead(const std::vector<TaggedTextSegment>& segments, qsizetype index)
{
    if (index < 1) return kJoiner;
    const auto* words = std::get_if<TaggedTextWords>(&segments[size_t(index - 1)]);
    if (!words || words->text.isEmpty()) return kJoiner;
    const QString& text = words->text;
    // A character outside the BMP takes two units: in a text of 5 units ending in an emoji, the
    // last character starts at 3.
    const qsizetype last = text.at(text.size() - 1).isLowSurrogate() && text.size() > 1
                               ? text.size() - 2
                               : text.size() - 1;
    const QChar c = text.at(last);
    if (isSpace(text, last) || c == u'(' || c == u'[') return kJoiner;
    return kSpacedJoiner;
}

// Whether the segment is words with a visible character at its first or last end. Chips, empty
// words and indexes past either end count as not touching, so callers need not check for
// neighbours.
bool TaggedTextComposer::touches(const std::vector<TaggedTextSegment>& segments, qsizetype index,
                                 bool first)
{
    if (index < 0 || index >= qsizetype(segments.size())) return false;
    const auto* words = std::get_if<TaggedTextWords>(&segments[size_t(index)]);
    if (!words || words->text.isEmpty()) return false;
    const QString& text = words->text;
    qsizetype unit = 0;
    if (!first)
        unit = text.size() > 1 && text.back().isLowSurrogate() ? text.size() - 2 : text.size() - 1;
    return !isSpace(text, unit);
}

// Draws the characters from `from` up to but not including `through`, or to the end without it.
// Chips and gaps use up none of that count; they are left out while characters are still being
// skipped and once the count has run out.
ComposedText TaggedTextComposer::compose(const TaggedTextParsed& parsed, qsizetype from,
                                         std::optional<qsizetype> through, bool marking) const
{
    const TaggedTextStyle& style = m_style;
    const RowColours& palette = style.colours;
    ComposedText out;
    out.font = rowFont();
    out.chipFont = chipFont();
    Builder builder(out);

    const QColor wordsColour = style.done ? palette.faint : style.dim ? palette.dim : palette.text;
    const QTextCharFormat rowFormat = coloured(wordsColour);
    QTextCharFormat chipBase = coloured(palette.dim);
    chipBase.setFontPointSize(out.chipFont.pointSizeF());
    chipBase.setFontWeight(out.chipFont.weight());
    int chips = 0;

    // The format of a span by its style, made on first use: most lines need one or two.
    std::array<std::optional<QTextCharFormat>, 16> spanFormats;
    // The returned reference points into the array above and holds for the whole call.
    auto spanFormat = [&](int bits) -> const QTextCharFormat& {
        std::optional<QTextCharFormat>& kept = spanFormats[size_t(bits)];
        if (kept) return *kept;
        QTextCharFormat format = coloured(wordsColour);
        // Code wins over bold: a span with both gets the fixed font and no extra weight. Its size
        // is one point below the row's before scaling, so 12 in a row of 13.
        if (bits & kCode) {
            const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            format.setFontFamilies(fixed.families());
            format.setFontFixedPitch(true);
            format.setFontPointSize(style.scaled(style.size - 1));
        } else if (bits & kBold) {
            // A row already heavier than normal needs full bold for the span to stand out.
            format.setFontWeight(style.weight == QFont::Normal ? QFont::DemiBold : QFont::Bold);
        }
        if (bits & kItalic) format.setFontItalic(true);
        if (style.done) format.setFontStrikeOut(true);
        if (bits & kLink) {
            format.setForeground(style.linkColour());
            if (style.done || style.dim) {
                format.setFontUnderline(true);
                format.setUnderlineColor(palette.faint);
            }
        }
        kept = std::move(format);
        return *kept;
    };

    qsizetype skip = from;
    // From 10 through 25 leaves 15 characters; without an end the budget is practically unlimited.
    qsizetype budget = through ? *through - from : std::numeric_limits<qsizetype>::max();
    if (from >= 1) builder.add(kEllipsis, rowFormat, kRowId);

    auto addChip = [&](qsizetype index, const QString& field, const QString& text,
                       const QColor& colour, TagChip::Look look) {
        builder.add(lead(parsed.segments, index), rowFormat, kRowId);
        const bool searching = !style.search.isEmpty();
        // With marking, the search is tested here and the result stored in the look. Otherwise the
        // field travels with the chip and the renderer tests it.
        if (marking) {
            look.found = searching && style.search.matches(QStringList{field});
            look.match.reset();
        } else {
            look.found = false;
            look.match = field;
        }
        QTextCharFormat format = chipBase;
        format.setForeground(colour);
        // The counter gives each chip its own id, so neighbouring chips keep separate ranges.
        out.chips.push_back({builder.add(text, format, kChipId + chips++), std::move(look)});
        // A gap after the chip is needed only where words follow without a space, as in "#tag,
        // then"; a following chip brings its own lead.
        if (touches(parsed.segments, index + 1, true))
            builder.add(kSpacedJoiner, rowFormat, kRowId);
    };

    for (qsizetype i = 0; i < qsizetype(parsed.segments.size()); ++i) {
        if (budget <= 0) break;
        const TaggedTextSegment& segment = parsed.segments[size_t(i)];

        if (const Tag* tag = std::get_if<Tag>(&segment)) {
            // The starting point lies further on, so this chip belongs to the part that was cut
            // off.
            if (skip > 0) continue;
            const TagChip::Chip chip = TagChip::text(*tag, style.done, false, std::nullopt, palette,
                                                     style.now, style.calendar);
            addChip(i, u'#' + tag->raw, chip.text, chip.colour, chip.look);
            continue;
        }
        if (const auto* mention = std::get_if<TaggedTextMention>(&segment)) {
            if (skip > 0) continue;
            const QString text = QChar(0x2007) + (u'@' + mention->handle) + QChar(0x2007);
            addChip(i, u'@' + mention->handle, text, style.done ? palette.faint : palette.dim,
                    TagChip::Look::filled(palette.overlay));
            continue;
        }

        const auto& words = std::get<TaggedTextWords>(segment);
        if (words.isGap()) {
            if (skip <= 0) builder.add(words.text, rowFormat, kRowId);
            continue;
        }

        // The parts of the spans still to draw once `skip` and `budget` have had their share,
        // all counted in characters of the segment's visible text.
        const CharacterBounds& bounds = words.bounds;
        std::vector<Part> parts;
        qsizetype unit = 0;
        for (const InlineMarkdown::Span& span : words.spans) {
            const qsizetype spanFrom = unit;
            unit += span.text.size();
            // Spans are measured in UTF-16 units but cut in characters, so a cut cannot fall
            // inside one. With 4 to skip and a budget of 1, a span over characters 0 to 6 loses
            // its first 4, and only character 4 becomes a part.
            qsizetype first = bounds.character(spanFrom);
            const qsizetype end = bounds.character(unit);
            if (skip > 0) {
                const qsizetype dropped = std::min(skip, end - first);
                skip -= dropped;
                first += dropped;
                if (first >= end) continue;
            }
            if (budget <= 0) break;
            qsizetype last = end;
            if (end - first > budget) last = first + budget;
            budget -= last - first;
            parts.push_back({&span, bounds.unit(first), bounds.unit(last)});
        }
        if (parts.empty()) continue;

        // The parts are joined before searching, so a hit may run across a change of style, such
        // as a word that is half bold. This must come before the parts are appended: the text's
        // present length is where they will begin, so a hit at 3 to 6 with 12 units already
        // written is marked at 15 to 18.
        if (!style.search.isEmpty()) {
            // The whole visible text when nothing was cut off, as a plain row has it.
            QString remaining;
            for (const Part& part : parts)
                remaining += QStringView(words.visible).mid(part.from, part.to - part.from);
            const qsizetype start = out.text.size();
            for (const SearchQuery::Range& hit : style.search.ranges(remaining))
                out.marks.push_back({start + hit.start, start + hit.end});
        }

        for (const Part& part : parts) {
            const InlineMarkdown::Span& span = *part.span;
            std::optional<QUrl> url;
            if (span.link) {
                // Strict parsing rejects a malformed address, and the span is then drawn without a
                // link unless its wiki target resolves.
                const QUrl parsedUrl(*span.link, QUrl::StrictMode);
                if (parsedUrl.isValid() && !parsedUrl.isEmpty()) url = parsedUrl;
            }
            if (!url && span.wiki && style.resolveWiki) url = style.resolveWiki(*span.wiki);

            const int bits = (span.code ? kCode : 0) | (span.bold ? kBold : 0) |
                             (span.italic ? kItalic : 0) | (url ? kLink : 0);
            // A plain span of an open row is drawn exactly like the row font.
            const bool plain = bits == 0 && !style.done;
            const ComposedText::Stretch stretch =
                builder.add(QStringView(words.visible).mid(part.from, part.to - part.from),
                            plain ? rowFormat : spanFormat(bits), plain ? kRowId : kSpanIds + bits);
            if (url) out.links.push_back({stretch, *url});
        }
        // Uses the row format, so in a done row the strike-through covers the words but not what
        // trails them.
        builder.add(words.trailing, rowFormat, kRowId);
    }
    return out;
}

}  // namespace quorlen
