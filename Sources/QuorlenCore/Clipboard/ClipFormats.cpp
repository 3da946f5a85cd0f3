/*
 * Neighbouring runs are joined first, then each run gets its marks, and bullet signs are rewritten
 * only once the text is cut into lines. In the other direction, html gathers lines into a
 * paragraph, a list or a code block, and writes that block out when a line of another kind, a
 * blank line or the end of the text closes it. Run text and link targets pass through
 * appendEscaped on the way to the HTML; the tags are added around them as they stand.
 */
#include "Clipboard/ClipFormats.h"

#include "Clipboard/ClipText.h"
#include "Clipboard/ClipTransform.h"
#include "Markdown/InlineMarkdown.h"
#include "Text/LineSplit.h"
#include "Text/TextLines.h"
#include "Text/Unicode.h"

#include <QStringList>

#include <algorithm>
#include <deque>

namespace quorlen::ClipFormats {

namespace {

bool sameStyle(const Run& a, const Run& b)
{
    return a.bold == b.bold && a.italic == b.italic && a.link == b.link;
}

bool onlySpacesAndTabs(const QString& text)
{
    for (QChar c : text) {
        if (c != u' ' && c != u'\t') return false;
    }
    // An empty run is not taken for a gap, although the loop finds nothing against it.
    return !text.isEmpty();
}

// Neighbouring runs of one style joined; spaces between two runs of the same emphasis join them.
std::vector<Run> merged(const std::vector<Run>& runs)
{
    std::vector<Run> out;
    for (size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        if (!out.empty() && sameStyle(out.back(), run)) {
            out.back().text += run.text;
            continue;
        }
        // The gap takes the style of the run before it, so the next run matches out.back() and is
        // joined by the test above. Bold "a", plain " " and bold "b" become one bold "a b",
        // written "**a b**" and not "**a** **b**". A linked gap is left alone, since joining would
        // lose its link.
        if (onlySpacesAndTabs(run.text) && !run.link && !out.empty() &&
            (out.back().bold || out.back().italic) && i + 1 < runs.size() &&
            sameStyle(runs[i + 1], out.back())) {
            out.back().text += run.text;
            continue;
        }
        out.push_back(run);
    }
    return out;
}

// The entity that stands for a character HTML gives meaning to; empty for any other.
QStringView entityFor(QChar c)
{
    switch (c.unicode()) {
        case u'&':
            return u"&amp;";
        case u'<':
            return u"&lt;";
        case u'>':
            return u"&gt;";
        case u'"':
            return u"&quot;";
        default:
            return {};
    }
}

// Appends `text` with the four characters HTML gives meaning to written as entities. The room
// is made once and the characters written into it: a text of thousands of "<" is not appended
// piece by piece.
void appendEscaped(QString& out, QStringView text)
{
    qsizetype extra = 0;
    // An ordinary character has an empty entity, so its -1 is raised to 0. For "a<b" the sum is 3,
    // as the entity for "<" takes four units in place of one, and the text grows from 3 to 6
    // units.
    for (const QChar c : text) extra += std::max<qsizetype>(entityFor(c).size() - 1, 0);
    if (extra == 0) {
        out += text;
        return;
    }
    const qsizetype start = out.size();
    out.resize(start + text.size() + extra);
    // The pointer is taken after the resize, which may move the buffer. The loop below must write
    // exactly text.size() + extra units, so both loops have to use the same entityFor.
    QChar* to = out.data() + start;
    for (const QChar c : text) {
        const QStringView entity = entityFor(c);
        if (entity.isEmpty()) {
            *to++ = c;
        } else {
            to = std::copy(entity.begin(), entity.end(), to);
        }
    }
}

void appendInlineHtml(QString& out, QStringView line)
{
    InlineMarkdown::forEachSpan(line, [&out](InlineMarkdown::Span&& span) {
        // Tags open from link to code and close in the reverse order, which keeps them properly
        // nested when a span has several styles.
        if (span.link) {
            out += u"<a href=\"";
            appendEscaped(out, *span.link);
            out += u"\">";
        }
        if (span.bold) out += u"<strong>";
        if (span.italic) out += u"<em>";
        if (span.code) out += u"<code>";
        appendEscaped(out, span.text);
        if (span.code) out += u"</code>";
        if (span.italic) out += u"</em>";
        if (span.bold) out += u"</strong>";
        if (span.link) out += u"</a>";
    });
}

// An ASCII line without the white space at its ends, as the general trim gives it.
QStringView trimmedAscii(QStringView text)
{
    const auto space = [](QChar c) {
        return (c.unicode() >= 0x09 && c.unicode() <= 0x0D) || c.unicode() == 0x20;
    };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && space(text[begin])) ++begin;
    while (end > begin && space(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

// "- ", "* " or "+ " at the start of a trimmed line.
bool isListItem(QStringView trimmed)
{
    // The line is already trimmed, so a marker with nothing after it has lost its space and is no
    // item: "- " arrives as "-".
    return trimmed.size() >= 2 &&
           (trimmed[0] == u'-' || trimmed[0] == u'*' || trimmed[0] == u'+') && trimmed[1] == u' ';
}

// The level of a heading ("#" to "######" and a space), 0 for any other line.
qsizetype headingLevel(QStringView trimmed)
{
    qsizetype level = 0;
    while (level < trimmed.size() && trimmed[level] == u'#') ++level;
    // "### Title" gives 3. "#tag" has no space after the mark and seven marks exceed the limit, so
    // both give 0.
    return level >= 1 && level <= 6 && level < trimmed.size() && trimmed[level] == u' ' ? level : 0;
}

}  // namespace

QString markdown(const std::vector<Run>& runs)
{
    static const QRegularExpression bullet =
        ClipText::prefixRegex(QStringLiteral("\\s*[•◦▪‣·]\\s+"));
    QString text;
    for (const Run& run : merged(runs)) {
        qsizetype begin = 0;
        qsizetype end = run.text.size();
        while (begin < end && run.text[begin] == u' ') ++begin;
        while (end > begin && run.text[end - 1] == u' ') --end;
        // The marks go around the core and the outer spaces stay outside, because Markdown does
        // not open or close emphasis next to a space. Bold " hi " becomes " **hi** ".
        const QStringView core = QStringView(run.text).mid(begin, end - begin);
        // A core that still has a tab or line break at an edge would put white space right inside
        // the marks, so the run is written as it is, without marks or link.
        if (core.isEmpty() || trimmingWhitespace(core) != core) {
            text += run.text;
            continue;
        }
        QString wrapped = core.toString();
        // Marks are added from the inside out, so a run that is italic, bold and linked ends as
        // "[***x***](target)".
        if (run.italic) wrapped = u'*' + wrapped + u'*';
        if (run.bold) wrapped = QStringLiteral("**") + wrapped + QStringLiteral("**");
        if (run.link) wrapped = u'[' + wrapped + QStringLiteral("](") + *run.link + u')';
        text += QStringView(run.text).left(begin);
        text += wrapped;
        text += QStringView(run.text).mid(end);
    }

    // Bullets wait until here because one line may be made of several runs and one run may hold
    // several lines.
    QStringList lines = ClipTransforms::lines(text);
    for (QString& line : lines) {
        const QRegularExpressionMatch m = bullet.match(line);
        // The match takes in the white space before the sign, so an indented bullet loses its
        // depth: "  • x" becomes "- x".
        if (m.hasMatch()) line = QStringLiteral("- ") + line.mid(m.capturedEnd());
    }
    return ClipTransforms::trimTrailing(lines.join(u'\n'));
}

QString html(QStringView markdown)
{
    // Lines are read as views into the text; only a trimmed line that is not ASCII is copied.
    std::deque<QString> copies;
    // The views returned here wait in paragraph and items until a flush. A deque does not move its
    // elements on push_back, so earlier views stay valid, and the copies live until html returns.
    const auto trimmedLine = [&copies](QStringView line) -> QStringView {
        if (Unicode::isAscii(line)) return trimmedAscii(line);
        copies.push_back(trimmingWhitespace(line));
        return copies.back();
    };

    QString out;
    out.reserve(markdown.size() + markdown.size() / 4);
    bool firstBlock = true;
    const auto beginBlock = [&] {
        // The line feed stands between blocks, so none comes before the first or after the last.
        if (!firstBlock) out += u'\n';
        firstBlock = false;
    };
    std::vector<QStringView> paragraph;
    std::vector<QStringView> items;
    // An open fence without lines yet is an empty vector, while no open fence is nullopt; the loop
    // needs to tell the two apart.
    std::optional<std::vector<QStringView>> code;

    // At most one of the two lists holds lines at a time, since each kind of line flushes the
    // other first. The order of the two parts below therefore does not decide the order of the
    // output.
    const auto flush = [&] {
        if (!paragraph.empty()) {
            beginBlock();
            out += u"<p>";
            for (size_t i = 0; i < paragraph.size(); ++i) {
                if (i > 0) out += u"<br>";
                appendInlineHtml(out, paragraph[i]);
            }
            out += u"</p>";
            paragraph.clear();
        }
        if (!items.empty()) {
            beginBlock();
            out += u"<ul>";
            for (const QStringView item : items) {
                out += u"<li>";
                appendInlineHtml(out, item);
                out += u"</li>";
            }
            out += u"</ul>";
            items.clear();
        }
    };
    const auto closeCode = [&] {
        beginBlock();
        out += u"<pre style=\"font-family: Menlo, monospace\">";
        for (size_t i = 0; i < code->size(); ++i) {
            if (i > 0) out += u'\n';
            appendEscaped(out, (*code)[i]);
        }
        out += u"</pre>";
        code.reset();
    };

    for (const QStringView line : LineSplit::views(markdown)) {
        const QStringView trimmed = trimmedLine(line);
        // The fence test comes before the code test, or a block could never be closed. What
        // follows the three backticks, such as a language name, is dropped.
        if (trimmed.startsWith(u"```")) {
            if (code) {
                closeCode();
            } else {
                flush();
                code.emplace();
            }
        } else if (code) {
            // The untrimmed line is kept, so code keeps its indentation.
            code->push_back(line);
        } else if (trimmed.isEmpty()) {
            flush();
        } else if (isListItem(trimmed)) {
            // A list may follow a paragraph without a blank line; items already gathered stay, so
            // that neighbouring items share one list.
            if (!paragraph.empty()) flush();
            items.push_back(trimmed.mid(2));
        } else if (const qsizetype level = headingLevel(trimmed); level > 0) {
            flush();
            const QString number = QString::number(level);
            beginBlock();
            out += u"<h";
            out += number;
            out += u'>';
            // Skips the marks and the one space after them: for "## Hi" the level is 2 and the
            // text starts at 3.
            appendInlineHtml(out, trimmed.mid(level + 1));
            out += u"</h";
            out += number;
            out += u'>';
        } else {
            if (!items.empty()) flush();
            paragraph.push_back(trimmed);
        }
    }
    // A fence left open runs to the end of the text. Opening it flushed the other blocks, so the
    // flush below then finds nothing to write.
    if (code) closeCode();
    flush();
    return out;
}

}  // namespace quorlen::ClipFormats
