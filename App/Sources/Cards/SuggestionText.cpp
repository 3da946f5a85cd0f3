/*
 * Turns a sentence with bold markers into plain and bold runs, and those into rich text. The
 * escapes are taken out first, with a flag kept for each character, so that an escaped asterisk
 * can no longer act as a marker. name() does the reverse for plain text: what it escapes comes
 * back from runs() unchanged and never bold by itself.
 */
#include "Cards/SuggestionText.h"

using namespace Qt::StringLiterals;

namespace quorlen::SuggestionText {

namespace {

// The text with its escapes taken out, and for each character whether it was escaped.
struct Unescaped {
    QString text;
    // Grows together with the text, so an index is good for both.
    std::vector<bool> literal;
};

Unescaped unescape(const QString& markdown)
{
    Unescaped out;
    for (qsizetype i = 0; i < markdown.size(); ++i) {
        const QChar c = markdown[i];
        // Only an asterisk or a backslash can be escaped; before anything else, or at the end, a
        // backslash stays as text. The input a\*b gives a*b with the asterisk flagged.
        if (c == u'\\' && i + 1 < markdown.size() &&
            (markdown[i + 1] == u'*' || markdown[i + 1] == u'\\')) {
            out.text += markdown[++i];
            out.literal.push_back(true);
        } else {
            out.text += c;
            out.literal.push_back(false);
        }
    }
    return out;
}

// Where an unescaped "**" starts at or after `from`, or -1.
qsizetype marker(const Unescaped& u, qsizetype from)
{
    for (qsizetype i = from; i + 1 < u.text.size(); ++i)
        if (u.text[i] == u'*' && u.text[i + 1] == u'*' && !u.literal[size_t(i)] &&
            !u.literal[size_t(i + 1)])
            return i;
    return -1;
}

void add(std::vector<Run>& runs, const QString& text, bool bold)
{
    if (text.isEmpty()) return;
    // Joining equal neighbours means that runs are never empty and that plain and bold alternate.
    if (!runs.empty() && runs.back().bold == bold)
        runs.back().text += text;
    else
        runs.push_back({text, bold});
}

}  // namespace

std::vector<Run> runs(const QString& markdown)
{
    const Unescaped u = unescape(markdown);
    std::vector<Run> out;
    qsizetype at = 0;
    for (;;) {
        const qsizetype open = marker(u, at);
        const qsizetype close = open < 0 ? -1 : marker(u, open + 2);
        // A pair needs text between its markers; an unmatched marker is plain text.
        if (open < 0 || close < 0 || close == open + 2) {
            // Everything left, markers included, goes out as plain text and the search ends.
            add(out, u.text.mid(at), false);
            return out;
        }
        // In "a **b** c" the markers are at 2 and 5: "a " is plain, "b" is bold, and the search
        // goes on at 7.
        add(out, u.text.mid(at, open - at), false);
        add(out, u.text.mid(open + 2, close - open - 2), true);
        at = close + 2;
    }
}

QString name(const QString& plain)
{
    QString escaped;
    for (const QChar c : plain) {
        if (c == u'*' || c == u'\\') escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

QString html(const QString& markdown, const QColor& boldColor, const QFont& bold)
{
    QString out;
    for (const Run& run : runs(markdown)) {
        // Escaped only after the markers are read, so a "<" in the sentence is shown and not taken
        // as a tag.
        const QString text = run.text.toHtmlEscaped();
        if (!run.bold) {
            out += text;
            continue;
        }
        // The text is joined on after arg(), so a "%1" within it is left alone.
        out += u"<span style=\"color:%1; font-weight:%2; font-size:%3pt\">"_s.arg(
                   boldColor.name(QColor::HexArgb), QString::number(int(bold.weight())),
                   QString::number(bold.pointSizeF())) +
               text + u"</span>"_s;
    }
    return out;
}

}  // namespace quorlen::SuggestionText
