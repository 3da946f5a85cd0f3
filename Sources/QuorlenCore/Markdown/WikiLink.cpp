/*
 * Cuts a line into grapheme clusters, reads a wiki link or embed at one position of them, and
 * matches a page name against file paths. `characters` gives views that `make` then reads, so the
 * line's text must outlive them, and positions going in and out of `make` are indexes into that
 * list. `resolve` stands apart from both and works on folded copies of the name and paths.
 */
#include "WikiLink.h"

#include "Text/TextLines.h"
#include "Text/Unicode.h"

namespace quorlen {

namespace {

// CR LF is compared as one text because clustering keeps the pair together as a single character.
bool isLineBreak(QStringView c)
{
    return c == u"\n" || c == u"\r\n" || c == u"\r" || c == u"\u000B" || c == u"\u000C" ||
           c == u"\u0085" || c == u"\u2028" || c == u"\u2029";
}

// A cluster of several units never matches, so a bracket carrying a combining mark is not a
// bracket here.
bool is(QStringView c, char16_t unit)
{
    return c.size() == 1 && c[0] == unit;
}

QString trimmingSpacesAndTabs(QStringView text)
{
    return trimming(text, u" \t");
}

// Empty pieces are passed over, so "a/b/" gives "b"; an empty text, or one of slashes alone, comes
// back unchanged.
QString lastPathPart(const QString& page)
{
    const QStringList pieces = page.split(u'/');
    for (auto it = pieces.crbegin(); it != pieces.crend(); ++it) {
        if (!it->isEmpty()) return *it;
    }
    return page;
}

// The lower-cased, canonically composed form names and paths are compared in.
QString comparable(QStringView text)
{
    return Unicode::nfc(Unicode::lowercased(text));
}

}  // namespace

std::vector<QStringView> WikiLink::characters(QStringView line)
{
    std::vector<QStringView> out;
    if (Unicode::isAscii(line)) {
        // In ASCII every character is one cluster, except CR LF.
        out.reserve(static_cast<size_t>(line.size()));
        for (qsizetype i = 0; i < line.size(); ++i) {
            const bool crlf = line[i] == u'\r' && i + 1 < line.size() && line[i + 1] == u'\n';
            out.push_back(line.mid(i, crlf ? 2 : 1));
            if (crlf) ++i;
        }
        return out;
    }
    const auto clusters = Unicode::graphemes(line);
    out.reserve(clusters.size());
    for (const auto& g : clusters) out.push_back(line.mid(g.start, g.length));
    return out;
}

std::optional<WikiLink> WikiLink::make(std::span<const QStringView> chars, qsizetype at)
{
    const auto count = static_cast<qsizetype>(chars.size());
    auto ch = [&](qsizetype k) { return chars[static_cast<size_t>(k)]; };
    if (at < 0 || at >= count) return std::nullopt;

    const bool embed = is(ch(at), u'!');
    const qsizetype b = embed ? at + 1 : at;
    if (b + 1 >= count || !is(ch(b), u'[') || !is(ch(b + 1), u'[')) return std::nullopt;

    const qsizetype c = b + 2;
    qsizetype j = c;
    for (;; ++j) {
        if (j >= count) return std::nullopt;
        // Only a pair closes the link, so a lone "]" stays in the content: "[[a]b]]" holds "a]b".
        if (is(ch(j), u']') && j + 1 < count && is(ch(j + 1), u']')) break;
        if (is(ch(j), u'[') || isLineBreak(ch(j))) return std::nullopt;
    }
    if (j == c) return std::nullopt;

    if (embed) {
        WikiLink link{std::nullopt, QString(), j + 2};
        // Dropping an embed that stands alone between spaces leaves one space, not two.
        const bool afterSpaceOrStart = at == 0 || is(ch(at - 1), u' ');
        // In "a ![[x]] b" the embed starts at 2 and `j` is 6, so `end` is 9 rather than 8 and
        // takes the space after it along.
        if (j + 2 < count && is(ch(j + 2), u' ') && afterSpaceOrStart) link.end = j + 3;
        return link;
    }

    QString content;
    for (qsizetype k = c; k < j; ++k) content += ch(k);

    QString target = content;
    QString alias;
    // The first bar splits, and later ones stay in the alias. The heading is looked for only in
    // what is left, so a "#" in the alias starts none.
    if (const qsizetype bar = content.indexOf(u'|'); bar >= 0) {
        target = content.left(bar);
        alias = trimmingSpacesAndTabs(QStringView(content).mid(bar + 1));
    }
    QString page = trimmingWhitespace(target);
    QString heading;
    if (const qsizetype hash = target.indexOf(u'#'); hash >= 0) {
        page = trimmingWhitespace(QStringView(target).left(hash));
        heading = trimmingWhitespace(QStringView(target).mid(hash + 1));
    }
    const QString last = lastPathPart(page);

    QString shown;
    if (!alias.isEmpty()) {
        shown = alias;
    } else if (!heading.isEmpty()) {
        // "[[Dir/Note#Part]]" shows the last path part, a separator and "Part", while "[[#Part]]"
        // has an empty page and shows "Part" alone.
        shown = last.isEmpty() ? heading : last + QStringLiteral(" \u203A ") + heading;
    } else {
        shown = last;
    }
    return WikiLink{page, shown, j + 2};
}

std::optional<QString> WikiLink::resolve(QStringView note, const QStringList& paths)
{
    QString name = comparable(note);
    if (name.endsWith(u".md")) name.chop(3);
    if (name.isEmpty()) return std::nullopt;
    const bool hasFolder = name.contains(u'/');
    // The leading slash makes a partial path match whole folder names only: "b/note" fits
    // "a/b/note" but not "ab/note".
    const QString boundedName = u'/' + name;

    std::optional<QString> found;
    for (const QString& path : paths) {
        const QString lower = comparable(path);
        // Either index is -1 when its character is missing, and the test below still holds: "note"
        // has no dot and is skipped, as is "a.b/note", whose dot (1) lies before its slash (3).
        const qsizetype slash = lower.lastIndexOf(u'/');
        const qsizetype dot = lower.lastIndexOf(u'.');
        // A leading dot names a hidden file, not an extension.
        if (dot <= slash + 1) continue;
        const QStringView extension = QStringView(lower).mid(dot + 1);
        if (extension != u"md" && extension != u"markdown") continue;
        const QStringView stem = QStringView(lower).left(dot);

        const bool named =
            hasFolder ? (stem == name || stem.endsWith(boundedName)) : stem.mid(slash + 1) == name;
        if (!named) continue;
        // A second match settles it, even when the same path is listed twice.
        if (found) return std::nullopt;
        // The path is kept in its given spelling, not the folded one used to compare.
        found = path;
    }
    return found;
}

}  // namespace quorlen
