#include "ItemText.h"

#include "Tags/TagExtractor.h"
#include "Text/TextLines.h"
#include "Text/Unicode.h"

#include <QRegularExpression>

#include <array>

namespace quorlen::ItemText {

namespace {

constexpr auto unicode = QRegularExpression::UseUnicodePropertiesOption;

}  // namespace

QString removingCommentMarkers(QString text)
{
    text = trimmingWhitespace(text);
    if (text.endsWith(u"-->")) text.chop(3);
    for (qsizetype open = text.indexOf(u"<!--"); open >= 0; open = text.indexOf(u"<!--")) {
        const qsizetype close = text.indexOf(u"-->", open + 4);
        if (close >= 0) text.remove(close, 3);
        text.remove(open, 4);
    }
    return text;
}

namespace {

bool isAsciiSpace(char16_t c)
{
    return c == u' ' || (c >= 0x09 && c <= 0x0D);
}

// Already one space between words and none around them.
bool isCollapsed(QStringView text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (!isAsciiSpace(c)) continue;
        if (c != u' ' || i == 0 || i + 1 == n || text[i + 1] == u' ') return false;
        if (isAsciiSpace(text[i + 1].unicode())) return false;
    }
    return true;
}

// Collapsing a text whose white space stands alone, unit by unit.
QString collapsingUnits(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    QChar* to = out.data();
    qsizetype size = 0;
    bool pendingSpace = false;
    for (const QChar c : text) {
        if (isAsciiSpace(c.unicode())) {
            pendingSpace = size > 0;
            continue;
        }
        if (pendingSpace) to[size++] = u' ';
        pendingSpace = false;
        to[size++] = c;
    }
    out.truncate(size);
    return out;
}

// `collapsingWhitespace` of a text the caller no longer needs: most texts are collapsed already
// and are given back as they are.
QString collapsed(QString text)
{
    if (!Unicode::spacesStandAlone(text)) return collapsingWhitespace(text);
    if (isCollapsed(text)) return text;
    return collapsingUnits(text);
}

// Where a body line's content lies in its text, when the tags of the content are exactly the
// line's tags within that span, moved by its start. That holds when nothing before or after the
// span can change what is found inside it: before it only blanks, list markers, heading markers
// and a plain checkbox (no backtick, backslash or other bracket to open a code span or a link);
// after it only white space and closing "#" (nothing to close one); and the content's first and
// last characters are ASCII, so no grapheme cluster straddles its ends. Most lines qualify.
struct Span {
    qsizetype start = 0;
    qsizetype size = 0;
};

std::optional<Span> sharedSpan(const MarkdownLine& line)
{
    if (!line.isBody()) return std::nullopt;  // only body lines carry tags
    const QString& text = line.text;
    const qsizetype n = text.size();
    const auto ascii = [&](qsizetype i) { return text[i].unicode() < 0x80; };
    Span span;
    if (line.heading) {
        qsizetype i = 0;
        while (i < n && text[i] == u' ') ++i;
        while (i < n && text[i] == u'#') ++i;
        while (i < n && isAsciiSpace(text[i].unicode())) ++i;
        if (i < n && !ascii(i)) return std::nullopt;
        span = {i, line.heading->text.size()};
        if (span.start + span.size > n ||
            QStringView(text).mid(span.start, span.size) != line.heading->text)
            return std::nullopt;
    } else if (line.listItem) {
        span = {line.listItem->contentOffset, n - line.listItem->contentOffset};
        const std::optional<qsizetype> box = line.listItem->checkboxOffset;
        for (qsizetype i = 0; i < span.start; ++i) {
            const char16_t c = text[i].unicode();
            const bool bracket = box && (i == *box - 1 || i == *box + 1);
            if (c >= 0x80 || c == u'`' || c == u'\\' || ((c == u'[' || c == u']') && !bracket))
                return std::nullopt;
        }
    } else {
        qsizetype begin = 0;
        qsizetype end = n;
        while (begin < end && isAsciiSpace(text[begin].unicode())) ++begin;
        while (end > begin && isAsciiSpace(text[end - 1].unicode())) --end;
        if (begin < end && (!ascii(begin) || !ascii(end - 1))) return std::nullopt;
        span = {begin, end - begin};
    }
    for (qsizetype i = span.start + span.size; i < n; ++i) {
        if (!isAsciiSpace(text[i].unicode()) && text[i] != u'#') return std::nullopt;
    }
    return span;
}

// The span's text without the line's tags that lie in it.
QString removingTags(const MarkdownLine& line, Span span)
{
    QString out = line.text.mid(span.start, span.size);
    const qsizetype end = span.start + span.size;
    for (auto tag = line.tags.rbegin(); tag != line.tags.rend(); ++tag) {
        if (tag->range.lower < span.start || tag->range.upper > end) continue;
        out.remove(tag->range.lower - span.start, tag->range.size());
    }
    return out;
}

// What the one-pass collapse below makes of an ASCII unit: copies it, reads it as white space, or
// leaves the text to the slower steps.
enum class AsciiRole : quint8 { plain, space, special };

template <char16_t... specials>
constexpr std::array<AsciiRole, 128> asciiRoles()
{
    std::array<AsciiRole, 128> roles{};
    for (const char16_t c : {u'\t', u'\n', u'\v', u'\f', u'\r', u' '}) roles[c] = AsciiRole::space;
    ((roles[specials] = AsciiRole::special), ...);
    return roles;
}

// Whether the span's text is already what `collapsedWithoutTags` makes of it: no tag of the line
// lies in it, it holds none of the `specials`, and its white space is single spaces between
// words, each standing alone. Most headings and most lines around an item are.
template <char16_t... specials>
bool isOwnCollapse(const MarkdownLine& line, Span span)
{
    static constexpr std::array<AsciiRole, 128> roles = asciiRoles<specials...>();
    // An empty text is left to the slower steps, which decide what kind of empty it is.
    if (span.size == 0) return false;
    const qsizetype end = span.start + span.size;
    for (const Tag& tag : line.tags) {
        if (tag.range.lower >= span.start && tag.range.upper <= end) return false;
    }
    const QChar* const data = line.text.constData();
    bool afterSpace = true;  // no space may open the text
    bool beforeJoins = false;
    for (qsizetype i = span.start; i < end; ++i) {
        const char16_t c = data[i].unicode();
        if (c < 0x80) {
            const AsciiRole role = roles[c];
            if (role == AsciiRole::plain) {
                afterSpace = false;
                beforeJoins = false;
                continue;
            }
            if (role == AsciiRole::special || c != u' ' || afterSpace || beforeJoins) return false;
            afterSpace = true;
            continue;
        }
        if (Unicode::isOtherWhiteSpace(c)) return false;
        beforeJoins = !Unicode::neverJoinsSpace(c);
        if (beforeJoins && afterSpace && i > span.start) return false;
        afterSpace = false;
    }
    // Nor close it.
    return !afterSpace;
}

// The span's text without the line's tags that lie in it, its white space collapsed, in one pass
// and one allocation: what `collapsed(removingTags(line, span))` gives. None when the text left
// holds one of the `specials` (ASCII characters the slower steps treat specially), or white space
// that does not stand alone (see `Unicode::spacesStandAlone`); the common line has neither.
template <char16_t... specials>
std::optional<QString> collapsedWithoutTags(const MarkdownLine& line, Span span)
{
    static constexpr std::array<AsciiRole, 128> roles = asciiRoles<specials...>();
    const QChar* const data = line.text.constData();
    const qsizetype end = span.start + span.size;
    const auto within = [&](const Tag& tag) {
        return tag.range.lower >= span.start && tag.range.upper <= end;
    };
    const Tag* tag = line.tags.begin();
    const Tag* const tagsEnd = line.tags.end();
    const auto nextCut = [&] {
        while (tag != tagsEnd && !within(*tag)) ++tag;
    };
    nextCut();
    QString out(span.size, Qt::Uninitialized);
    QChar* const to = out.data();
    qsizetype size = 0;
    bool pendingSpace = false;
    bool afterSpace = false;   // the unit before, in the text without the tags, is a space
    bool beforeJoins = false;  // it lies outside ASCII and a space after it may join it
    for (qsizetype i = span.start; i < end;) {
        // Tags come in order and never overlap; any other list is left to the slower steps.
        if (tag != tagsEnd && (tag->range.lower < i || tag->range.upper < tag->range.lower))
            return std::nullopt;
        const qsizetype stop = tag != tagsEnd ? tag->range.lower : end;
        for (; i < stop; ++i) {
            const char16_t c = data[i].unicode();
            if (c < 0x80) {
                const AsciiRole role = roles[c];
                if (role == AsciiRole::special) return std::nullopt;
                if (role == AsciiRole::space) {
                    if (c == u' ' && beforeJoins) return std::nullopt;
                    pendingSpace = size > 0;
                    afterSpace = c == u' ';
                    beforeJoins = false;
                    continue;
                }
                beforeJoins = false;
            } else {
                if (Unicode::isOtherWhiteSpace(c)) return std::nullopt;
                beforeJoins = !Unicode::neverJoinsSpace(c);
                if (beforeJoins && afterSpace) return std::nullopt;
            }
            afterSpace = false;
            if (pendingSpace) to[size++] = u' ';
            pendingSpace = false;
            to[size++] = QChar(c);
        }
        if (tag != tagsEnd) {
            i = tag->range.upper;
            ++tag;
            nextCut();
        }
    }
    out.truncate(size);
    return out;
}

QString labelWithoutTags(QString out)
{
    static const QRegularExpression handle(QStringLiteral("@\\w[\\w.-]*"), unicode);
    if (out.contains(u'@')) out.remove(handle);
    out.remove(QStringLiteral("**"));
    out.remove(QStringLiteral("__"));
    return collapsed(std::move(out));
}

QString normalizedWithoutTags(QString out)
{
    static const QRegularExpression atDate(QStringLiteral("@\\d{4}-\\d{2}-\\d{2}"), unicode);
    static const QRegularExpression blockId(QStringLiteral("\\^[A-Za-z0-9-]+\\s*\\z"), unicode);
    // Every line next to an item is normalised for its anchor: skip the patterns that cannot
    // match, so the common line pays for no regular expression.
    if (out.contains(u'@')) out.remove(atDate);
    if (out.contains(u'^')) out.remove(blockId);
    if (out.contains(u"~~")) out.remove(QStringLiteral("~~"));
    return collapsed(std::move(out));
}

}  // namespace

QString collapsingWhitespace(QStringView text)
{
    if (Unicode::spacesStandAlone(text))
        return isCollapsed(text) ? text.toString() : collapsingUnits(text);
    QString out;
    out.reserve(text.size());
    bool pendingSpace = false;
    for (const Unicode::Grapheme& g : Unicode::graphemes(text)) {
        if (Unicode::isWhiteSpaceCharacter(text, g)) {
            pendingSpace = !out.isEmpty();
            continue;
        }
        if (pendingSpace) out += u' ';
        pendingSpace = false;
        out += text.mid(g.start, g.length);
    }
    return out;
}

bool isStruckThrough(QStringView content)
{
    QString text = trimmingWhitespace(content);
    // Trailing tags do not count: "~~done thing~~ #todone" is struck through.
    for (;;) {
        const std::vector<Tag> tags = TagExtractor::tags(text);
        if (tags.empty() || tags.back().range.upper != text.size()) break;
        text = trimmingWhitespace(QStringView(text).left(tags.back().range.lower));
    }
    return Unicode::graphemeCount(text) >= 5 && text.startsWith(u"~~") && text.endsWith(u"~~");
}

QString display(const MarkdownLine& line)
{
    QString text = line.content();
    if (isStruckThrough(text)) text.remove(QStringLiteral("~~"));
    // A task kept inside an HTML comment shows without the comment markers.
    if (text.contains(u"<!--") || text.contains(u"-->"))
        text = removingCommentMarkers(std::move(text));
    return collapsingWhitespace(text);
}

QString removingTags(QStringView text)
{
    const std::vector<Tag> tags = TagExtractor::tags(text);
    QString out = text.toString();
    // Last tag first, so the earlier ranges stay valid. Ranges lie on scalar boundaries, so
    // the cuts never split a surrogate pair.
    for (auto tag = tags.rbegin(); tag != tags.rend(); ++tag)
        out.remove(tag->range.lower, tag->range.size());
    return out;
}

QString label(QStringView text)
{
    return labelWithoutTags(removingTags(text));
}

QString headingLabel(const MarkdownLine& line)
{
    Q_ASSERT(line.heading);
    if (const std::optional<Span> span = sharedSpan(line)) {
        // Without "@", "*" or "_" no handle or bold marker is there to remove. The heading's text
        // is the span's (see `sharedSpan`): a heading that is its own label shares it.
        if (isOwnCollapse<u'@', u'*', u'_'>(line, *span)) return line.heading->text;
        if (std::optional<QString> label = collapsedWithoutTags<u'@', u'*', u'_'>(line, *span))
            return *std::move(label);
        return labelWithoutTags(removingTags(line, *span));
    }
    return label(line.heading->text);
}

QString normalized(QStringView content)
{
    return normalizedWithoutTags(removingTags(content));
}

QString normalized(const MarkdownLine& line)
{
    if (const std::optional<Span> span = sharedSpan(line)) {
        // Without "@", "^" or "~" no date, block identifier or strike-through is there to remove.
        if (isOwnCollapse<u'@', u'^', u'~'>(line, *span))
            return QString(line.text.constData() + span->start, span->size);
        if (std::optional<QString> text = collapsedWithoutTags<u'@', u'^', u'~'>(line, *span))
            return *std::move(text);
        return normalizedWithoutTags(removingTags(line, *span));
    }
    return normalized(line.content());
}

}  // namespace quorlen::ItemText
