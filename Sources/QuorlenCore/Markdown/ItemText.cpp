#include "ItemText.h"

#include "Tags/TagExtractor.h"
#include "Text/TextLines.h"
#include "Text/Unicode.h"

#include <QRegularExpression>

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

QString collapsingWhitespace(QStringView text)
{
    if (Unicode::isAscii(text)) return text.toString().simplified();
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
    static const QRegularExpression handle(QStringLiteral("@\\w[\\w.-]*"), unicode);
    QString out = removingTags(text);
    out.remove(handle);
    out.remove(QStringLiteral("**"));
    out.remove(QStringLiteral("__"));
    return collapsingWhitespace(out);
}

QString normalized(QStringView content)
{
    static const QRegularExpression atDate(QStringLiteral("@\\d{4}-\\d{2}-\\d{2}"), unicode);
    static const QRegularExpression blockId(QStringLiteral("\\^[A-Za-z0-9-]+\\s*\\z"), unicode);
    QString out = removingTags(content);
    // Every line next to an item is normalised for its anchor: skip the patterns that cannot
    // match, so the common line pays for no regular expression.
    if (out.contains(u'@')) out.remove(atDate);
    if (out.contains(u'^')) out.remove(blockId);
    if (out.contains(u"~~")) out.remove(QStringLiteral("~~"));
    return collapsingWhitespace(out);
}

}  // namespace quorlen::ItemText
