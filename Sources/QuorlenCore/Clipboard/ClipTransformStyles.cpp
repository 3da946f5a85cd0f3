/*
 * Turns Markdown text into plain text, Slack markup, Notion-ready Markdown or typographic
 * punctuation, one line at a time. Each public function hands outsideFences a cheap character test
 * and a rewrite for one line; outsideFences splits the text, keeps track of fenced blocks and
 * joins the results with LF. A line reaches its rewrite only when it lies outside a fence and the
 * test finds a character the rewrite could change. The rewrites are chains of replacements working
 * on the same string, so each step sees what the earlier ones left and their order matters. Apart
 * from the regular expressions, built once as function statics, nothing is kept between calls.
 */
#include "Clipboard/ClipTransform.h"

#include "Clipboard/ClipText.h"
#include "Text/LineSplit.h"
#include "Text/Unicode.h"

namespace quorlen::ClipTransforms {

namespace {

// For patterns with two alternatives, of which only one takes part in a match. Qt reports a start
// of -1 for a group that took no part, so "__x__" against the bold pattern skips group 1 and
// yields group 2.
QString group(const QRegularExpressionMatch& m, int a, int b)
{
    return m.capturedStart(a) >= 0 ? m.captured(a) : m.captured(b);
}

// Strips the markers and keeps the text they wrap: "## **Hi** [x](u)" loses the heading mark, then
// becomes "**Hi** x" and finally "Hi x". Bold has to go before the single-star and
// single-underscore passes, whose patterns refuse a marker that stands next to another of its
// kind.
QString plainLine(QStringView line)
{
    static const QRegularExpression heading = ClipText::regex(QStringLiteral("^(\\s*)#{1,6}\\s+"));
    static const QRegularExpression link =
        ClipText::regex(QStringLiteral("!?\\[([^\\]]*)\\]\\([^)]*\\)"));
    static const QRegularExpression bold =
        ClipText::regex(QStringLiteral("\\*\\*(.+?)\\*\\*|__(.+?)__"));
    // Group 1 consumes the character before the star, so the replacement must put it back. Because
    // that character may not be a word character, "2*3*4" stays as it is, while "a *b* c" becomes
    // "a b c".
    static const QRegularExpression starItalic =
        ClipText::regex(QStringLiteral("(^|[^\\w*])\\*(?!\\s)([^*]+?)\\*(?![\\w*])"));
    // The same boundary rule keeps identifiers whole: in "snake_case_name" each underscore follows
    // a word character, so nothing matches.
    static const QRegularExpression underscoreItalic =
        ClipText::regex(QStringLiteral("(^|\\W)_(?!\\s)([^_]+?)_(?!\\w)"));
    static const QRegularExpression code = ClipText::regex(QStringLiteral("`([^`]+)`"));

    QString out = line.toString();
    // The test ignores indentation, and group 1 puts the indentation back. A "#" with no white
    // space after its run, as in "#tag", does not match and stays.
    if (ClipText::leadingTrimmed(out).startsWith(u'#')) {
        ClipText::replaceAll(out, heading,
                             [](const QRegularExpressionMatch& m) { return m.captured(1); });
    }
    if (out.contains(u"](")) {
        ClipText::replaceAll(out, link,
                             [](const QRegularExpressionMatch& m) { return m.captured(1); });
    }
    if (out.contains(u"**") || out.contains(u"__")) {
        ClipText::replaceAll(out, bold,
                             [](const QRegularExpressionMatch& m) { return group(m, 1, 2); });
    }
    if (out.contains(u'*')) {
        ClipText::replaceAll(out, starItalic, [](const QRegularExpressionMatch& m) {
            return m.captured(1) + m.captured(2);
        });
    }
    if (out.contains(u'_')) {
        ClipText::replaceAll(out, underscoreItalic, [](const QRegularExpressionMatch& m) {
            return m.captured(1) + m.captured(2);
        });
    }
    if (out.contains(u'`')) {
        ClipText::replaceAll(out, code,
                             [](const QRegularExpressionMatch& m) { return m.captured(1); });
    }
    return out;
}

// Slack marks bold with one star, which is Markdown's italic marker, so finished bold text is held
// between U+0001 and U+0002 until the italic pass is over. "**a** *b*" becomes a and its two
// placeholders followed by " *b*", then " _b_", and ends as "*a* _b_". Without the placeholders
// the italic pass would turn the new bold into italic.
QString slackInline(QStringView text)
{
    static const QRegularExpression boldItalic =
        ClipText::regex(QStringLiteral("\\*\\*\\*(.+?)\\*\\*\\*|___(.+?)___"));
    static const QRegularExpression bold = ClipText::regex(QStringLiteral("\\*\\*(.+?)\\*\\*"));
    // Excluding both placeholders keeps an italic match from running across a piece of bold text.
    static const QRegularExpression italic =
        ClipText::regex(QStringLiteral("\\*([^*\\x{1}\\x{2}]+?)\\*"));
    static const QRegularExpression strike = ClipText::regex(QStringLiteral("~~(.+?)~~"));

    QString out = text.toString();
    const QChar open(0x01);
    const QChar close(0x02);
    // Three markers must be handled before two, or the bold pass would take part of them.
    // "***x***" ends as "_*x*_".
    if (out.contains(u"***") || out.contains(u"___")) {
        ClipText::replaceAll(out, boldItalic, [&](const QRegularExpressionMatch& m) {
            return u'_' + (open + group(m, 1, 2)) + close + u'_';
        });
    }
    if (out.contains(u"**")) {
        ClipText::replaceAll(out, bold, [&](const QRegularExpressionMatch& m) {
            return open + m.captured(1) + close;
        });
    }
    if (out.contains(u'*')) {
        ClipText::replaceAll(out, italic, [](const QRegularExpressionMatch& m) {
            return u'_' + m.captured(1) + u'_';
        });
    }
    if (out.contains(u"~~")) {
        ClipText::replaceAll(out, strike, [](const QRegularExpressionMatch& m) {
            return u'~' + m.captured(1) + u'~';
        });
    }
    out.replace(open, u'*');
    out.replace(close, u'*');
    return out;
}

// A heading becomes one bold line and returns at once: "## Plan " gives "*Plan*", the lazy group
// leaving the trailing space out. Other lines are split at backticks, and only the pieces at even
// indexes, those outside code spans, are rewritten.
QString slackLine(QStringView line)
{
    static const QRegularExpression heading =
        ClipText::wholeRegex(QStringLiteral("#{1,6}\\s+(.+?)\\s*"));
    if (line.startsWith(u'#')) {
        const QRegularExpressionMatch m = heading.match(line);
        if (m.hasMatch()) return u'*' + m.captured(1) + u'*';
    }
    if (!line.contains(u'`')) return slackInline(line);
    QStringList pieces = ClipText::splitAtBackticks(line);
    for (qsizetype i = 0; i < pieces.size(); i += 2) pieces[i] = slackInline(pieces[i]);
    return pieces.join(u'`');
}

// Changes Obsidian-style syntax into Markdown: callouts, embeds, wiki links and a fixed list of
// tags. "> [!NOTE]- Read" becomes "> **Note:** Read", and without text after the bracket it
// becomes "> **Note**", with no colon.
QString notionLine(QStringView line)
{
    static const QRegularExpression callout =
        ClipText::wholeRegex(QStringLiteral("(>\\s*)\\[!(\\w+)\\][-+]?\\s*(.*)"));
    static const QRegularExpression embed = ClipText::regex(QStringLiteral("!\\[\\[[^\\]]+\\]\\]"));
    static const QRegularExpression aliased =
        ClipText::regex(QStringLiteral("\\[\\[[^\\]|]+\\|([^\\]]+)\\]\\]"));
    static const QRegularExpression wiki =
        ClipText::regex(QStringLiteral("\\[\\[([^\\]|]+)\\]\\]"));
    // The leading \s* takes the space before the tag along, so "Call #p1 now" becomes "Call now".
    // The closing \b makes the name match whole: "#p10" stays, because no word boundary follows
    // "p1".
    static const QRegularExpression taskTag =
        ClipText::regex(QStringLiteral("\\s*#(?:todos?|todones?|ideas?|ideation|principle|p[0-4]|"
                                       "focus|(?:snoozed?|future)(?:\\/[\\w-]+)?|moved)\\b"));

    QString out = line.toString();
    if (out.startsWith(u'>') && out.contains(u"[!")) {
        const QRegularExpressionMatch m = callout.match(out);
        if (m.hasMatch()) {
            const QString word = m.captured(2);
            // The word is cut after its first grapheme, not its first UTF-16 unit, so a first
            // letter made of several units is not split between the two case conversions.
            const std::vector<Unicode::Grapheme> chars = Unicode::graphemes(word);
            const qsizetype firstEnd = chars.empty() ? 0 : chars.front().end();
            const QString label = Unicode::uppercased(QStringView(word).left(firstEnd)) +
                                  Unicode::lowercased(QStringView(word).mid(firstEnd));
            out = m.captured(3).isEmpty()
                      ? m.captured(1) + QStringLiteral("**") + label + QStringLiteral("**")
                      : m.captured(1) + QStringLiteral("**") + label + QStringLiteral(":** ") +
                            m.captured(3);
        }
    }
    if (out.contains(u"[[")) {
        // Embeds are removed before links are unwrapped; otherwise "![[a.png]]" would lose only
        // its brackets and leave "!a.png" behind.
        if (out.contains(u"![[")) {
            ClipText::replaceAll(out, embed,
                                 [](const QRegularExpressionMatch&) { return QString(); });
        }
        ClipText::replaceAll(out, aliased,
                             [](const QRegularExpressionMatch& m) { return m.captured(1); });
        ClipText::replaceAll(out, wiki,
                             [](const QRegularExpressionMatch& m) { return m.captured(1); });
    }
    if (out.contains(u'#')) {
        ClipText::replaceAll(out, taskTag,
                             [](const QRegularExpressionMatch&) { return QString(); });
    }
    // Trimming comes last because a removed embed or tag can leave spacing at the end: "See
    // ![[a.png]]" is "See " by now.
    return trimTrailing(out);
}

// The em dash is in the list because typeset has already replaced "--" when quotes are looked at:
// in yes--"no" the first quote follows U+2014 and opens.
bool isOpeningAfter(std::optional<char32_t> before)
{
    if (!before) return true;
    const char32_t c = *before;
    return Unicode::isWhiteSpace(c) || c == U'(' || c == U'[' || c == U'{' || c == 0x2014;
}

// The double hyphen is replaced before the arrows, so "-->" becomes an em dash followed by ">" and
// not an arrow.
QString typeset(QStringView text)
{
    QString s = text.toString();
    if (s.contains(u'-')) s.replace(QStringLiteral("--"), QStringLiteral("\u2014"));
    if (s.contains(u'>')) s.replace(QStringLiteral("->"), QStringLiteral("\u2192"));
    if (s.contains(u'<')) s.replace(QStringLiteral("<-"), QStringLiteral("\u2190"));
    if (s.contains(u'.')) s.replace(QStringLiteral("..."), QStringLiteral("\u2026"));
    if (!s.contains(u'"') && !s.contains(u'\'')) return s;

    // The character before a quote decides whether it opens: white space, an opening bracket
    // or an em dash before it, or nothing at all.
    std::optional<char32_t> before;
    for (qsizetype i = 0; i < s.size();) {
        const Unicode::Scalar sc = Unicode::scalarAt(s, i);
        if (sc.value == U'"') {
            s[i] = QChar(isOpeningAfter(before) ? 0x201C : 0x201D);
        } else if (sc.value == U'\'') {
            // An apostrophe takes the closing form, since a letter comes before it: in "don't" the
            // preceding "n" does not open a quote.
            s[i] = QChar(isOpeningAfter(before) ? 0x2018 : 0x2019);
        }
        before = sc.value;
        i += sc.width;
    }
    return s;
}

// Code between backticks keeps its straight quotes and hyphens: in "`--x` -- y" only the second
// "--" becomes a dash.
QString typographyLine(QStringView line)
{
    if (!line.contains(u'`')) return typeset(line);
    QStringList pieces = ClipText::splitAtBackticks(line);
    for (qsizetype i = 0; i < pieces.size(); i += 2) pieces[i] = typeset(pieces[i]);
    return pieces.join(u'`');
}

bool containsAny(QStringView line, QStringView characters)
{
    for (QChar c : line) {
        if (characters.contains(c)) return true;
    }
    return false;
}

// Runs `rewrite` over every line outside fenced blocks; fence lines and the lines between
// them pass through unchanged, or fence lines are dropped when `dropFences` is set. A line
// that `touches` says cannot change is copied as it is.
template <typename Touches, typename Rewrite>
QString outsideFences(QStringView text, bool dropFences, Touches touches, Rewrite rewrite)
{
    const std::vector<QStringView> split = LineSplit::views(text);
    QString out;
    out.reserve(text.size());
    bool inFence = false;
    bool first = true;
    for (QStringView line : split) {
        const bool fence = ClipText::isFenceLine(line);
        // The state flips on the fence line itself, so the line is also tested for being a fence
        // below. A fence that is never closed leaves the rest of the text unchanged.
        if (fence) inFence = !inFence;
        // Skipping before the separator is written means a dropped fence leaves no empty line:
        // "a", fence, "b", fence, "c" gives three lines.
        if (fence && dropFences) continue;
        if (!first) out += u'\n';
        first = false;
        if (fence || inFence || !touches(line)) {
            out += line;
        } else {
            out += rewrite(line);
        }
    }
    return out;
}

}  // namespace

QString plain(QStringView text)
{
    // The fence lines go, but the code between them is kept exactly as it was.
    return outsideFences(
        text, true, [](QStringView l) { return containsAny(l, u"#[*_`"); }, plainLine);
}

QString slack(QStringView text)
{
    // U+0001 and U+0002 are listed because slackInline turns them into stars, so a line holding
    // one does change.
    return outsideFences(
        text, false, [](QStringView l) { return containsAny(l, u"#*_~`\x01\x02"); }, slackLine);
}

QString notion(QStringView text)
{
    // Trailing spaces and tabs go from every line, so they trigger the rewrite too.
    const auto touches = [](QStringView l) {
        return containsAny(l, u">[#") || (!l.isEmpty() && (l.back() == u' ' || l.back() == u'\t'));
    };
    return outsideFences(text, false, touches, notionLine);
}

QString typography(QStringView text)
{
    const auto touches = [](QStringView l) {
        // The ellipsis is tested as a whole, since a single full stop changes nothing and would
        // send ordinary sentences through the rewrite.
        return containsAny(l, u"-<>\"'") || l.contains(u"...");
    };
    return outsideFences(text, false, touches, typographyLine);
}

}  // namespace quorlen::ClipTransforms
