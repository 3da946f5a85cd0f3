/*
 * Writes saved texts as Markdown sections and finds them again in a file's text. New, appended and
 * replaced sections are all built by `section`, so the heading and fencing rules sit in one place.
 * `items` reads the sections back, passing over "## " lines while a fence is open, and notes the
 * line of each heading. `replacing` swaps a range of lines by those numbers, which hold only for
 * the text they were read from.
 */
#include "Clipboard/ReferenceFile.h"

#include "Clipboard/AgentText.h"
#include "Clipboard/ClipTransform.h"
#include "Text/TextLines.h"
#include "Text/Unicode.h"

using namespace Qt::StringLiterals;

namespace quorlen::ReferenceFile {

namespace {

QStringView withoutNewlinesAround(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && AgentText::isNewline(text[begin])) ++begin;
    while (end > begin && AgentText::isNewline(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

// `section` and `items` both pass bodies through here, so a text is tidied the same way when
// written and when read.
QString body(QStringView text)
{
    return withoutNewlinesAround(ClipTransforms::trimTrailing(text)).toString();
}

// The leading run of one fence character of a line trimmed of white space.
struct Fence {
    QChar mark;
    qsizetype length = 0;
};

// Text after the marks is allowed: "```cpp" gives a length of 3, while "``" is no fence.
std::optional<Fence> fenceOf(QStringView line)
{
    const QStringView t = whitespaceTrimmed(line);
    if (t.isEmpty() || (t.front() != u'`' && t.front() != u'~')) return std::nullopt;
    qsizetype n = 0;
    while (n < t.size() && t[n] == t.front()) ++n;
    if (n < 3) return std::nullopt;
    return Fence{t.front(), n};
}

// Whether the line closes a block opened by `open`: the same character, at least as long, and
// nothing after it.
bool closes(QStringView line, const Fence& open)
{
    const auto fence = fenceOf(line);
    return fence && fence->mark == open.mark && fence->length >= open.length &&
           fence->length == whitespaceTrimmed(line).size();
}

qsizetype longestRun(QStringView text, QChar c)
{
    qsizetype best = 0;
    qsizetype run = 0;
    for (const QChar u : text) {
        run = u == c ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

}  // namespace

QString section(QStringView title, QStringView text)
{
    QStringList pieces;
    qsizetype start = 0;
    // The loop runs one step past the end so that the last piece is added too. Joining the pieces
    // keeps a title of several lines on the one line a heading has.
    for (qsizetype i = 0; i <= title.size(); ++i) {
        if (i < title.size() && !AgentText::isNewline(title[i])) continue;
        if (i > start) pieces.append(title.mid(start, i - start).toString());
        start = i + 1;
    }
    QString heading = trimmingWhitespace(pieces.join(u' '));
    if (heading.isEmpty()) heading = u"Saved"_s;

    QString b = body(text);
    bool fenced = false;
    for (const QString& line : ClipTransforms::lines(b))
        if (line.startsWith(u'#') || fenceOf(line)) fenced = true;
    if (fenced) {
        // A longest run of five gives a fence of six. Runs of "~" need no count, because `closes`
        // asks for the same character.
        const QString fence(std::max<qsizetype>(4, longestRun(b, u'`') + 1), u'`');
        b = fence + u'\n' + b + u'\n' + fence;
    }
    return u"## "_s + heading + u"\n\n"_s + b + u'\n';
}

QString newFile(QStringView title, QStringView text)
{
    return u"# References\n\n"_s + section(title, text);
}

QString appending(QStringView title, QStringView text, QStringView to)
{
    QString current = to.toString();
    while (current.endsWith(u"\n\n"_s)) current.chop(1);
    // At most one line feed is left at the end by now. This and the next step give exactly one
    // blank line before the new section, and none when the file was empty.
    if (!current.isEmpty() && !current.endsWith(u'\n')) current.append(u'\n');
    if (!current.isEmpty()) current.append(u'\n');
    return current + section(title, text);
}

// Text before the first heading belongs to no item. Fence lines stay in an item's text, and a
// fence that is still open runs to the end of the input.
std::vector<Item> items(QStringView in)
{
    std::vector<Item> out;
    QStringList bodyLines;
    std::optional<Fence> open;
    // Gives the lines gathered so far to the latest item, so it has to run before the next item is
    // added and once more after the loop.
    auto close = [&] {
        if (out.empty()) return;
        out.back().text = body(bodyLines.join(u'\n'));
        bodyLines.clear();
    };
    const QStringList lines = ClipTransforms::lines(in);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (open) {
            if (closes(line, *open)) open.reset();
        } else if (const auto fence = fenceOf(line)) {
            open = fence;
        } else if (line.startsWith(u"## ")) {
            close();
            out.push_back(Item{trimmingWhitespace(QStringView(line).mid(3)), QString(), i});
            continue;
        }
        if (!out.empty()) bodyLines.append(line);
    }
    close();
    return out;
}

std::optional<QString> replacing(QStringView title, QStringView text, QStringView in,
                                 const std::function<bool(const Item&)>& where)
{
    const std::vector<Item> all = items(in);
    size_t found = 0;
    while (found < all.size() && !where(all[found])) ++found;
    if (found == all.size()) return std::nullopt;

    QStringList lines = ClipTransforms::lines(in);
    const qsizetype from = all[found].line;
    const bool later = found + 1 < all.size();
    const qsizetype to = later ? all[found + 1].line : lines.size();
    QStringList made = ClipTransforms::lines(section(title, text));
    // The section ends with a line feed, which can leave an empty last piece after splitting.
    if (!made.isEmpty() && made.back().isEmpty()) made.removeLast();
    // The removed range reaches up to the next heading, blank lines included, so one blank line is
    // put back.
    if (later) made.append(QString());
    lines.remove(from, to - from);
    for (qsizetype i = 0; i < made.size(); ++i) lines.insert(from + i, made[i]);
    QString out = lines.join(u'\n');
    if (!out.endsWith(u'\n')) out.append(u'\n');
    return out;
}

QString defaultTitle(QStringView text)
{
    QString first;
    for (const QString& line : ClipTransforms::lines(text)) {
        if (!whitespaceTrimmed(line).isEmpty()) {
            first = line;
            break;
        }
    }
    const QString plain = trimmingWhitespace(ClipTransforms::plain(first));
    if (Unicode::graphemeCount(plain) <= 60) return plain;
    // More than 60 clusters exist here, so index 60 is valid; cutting at its start keeps 60 whole
    // characters before the ellipsis.
    const auto clusters = Unicode::graphemes(plain);
    return trimmingWhitespace(QStringView(plain).left(clusters[60].start)) + u'\u2026';
}

}  // namespace quorlen::ReferenceFile
