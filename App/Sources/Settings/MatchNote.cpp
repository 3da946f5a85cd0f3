/*
 * Tells which of a list of paths a typed glob claims, with a cheap text test in front of the real
 * matcher. setGlob does the reading and leaves the literal pieces in fields that mayMatch and note
 * only read, so it has to run before them. The cheap test may pass a path that does not match, but
 * it must not reject one that does.
 */
#include "Settings/MatchNote.h"

using namespace Qt::StringLiterals;

namespace quorlen {

QString MatchNote::trimmed(const QString& text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && blank(text[first])) ++first;
    while (end > first && blank(text[end - 1])) --end;
    return text.mid(first, end - first);
}

void MatchNote::setGlob(const QString& typed)
{
    const QString glob = trimmed(typed);
    // An empty glob is not skipped, so a first call with blank text still builds m_glob from it.
    if (glob == m_trimmed && !m_trimmed.isEmpty()) return;
    m_trimmed = glob;
    m_glob = Glob(glob);
    m_parts.clear();
    QString part;
    bool ascii = true;
    for (const QChar c : glob) {
        if (c == u'*' || c == u'?' || c == u'/') {
            if (!part.isEmpty()) m_parts << part;
            part.clear();
            continue;
        }
        ascii = ascii && c.unicode() < 0x80;
        part += c;
    }
    if (!part.isEmpty()) m_parts << part;
    // With no parts, mayMatch passes every path on to the full match.
    if (!ascii) m_parts.clear();
    m_wholePath = glob.contains(u'/');
    QStringView anchored(glob);
    while (anchored.startsWith(u'/')) anchored = anchored.mid(1);
    const auto wild = [](QChar c) { return c == u'*' || c == u'?' || c == u'/'; };
    m_first = m_parts.isEmpty() || anchored.isEmpty() || wild(anchored.front()) ? QString()
                                                                                : m_parts.front();
    m_last = m_parts.isEmpty() || wild(glob.back()) ? QString() : m_parts.back();
}

bool MatchNote::mayMatch(QStringView path) const
{
    if (m_parts.isEmpty()) return true;
    for (const QChar c : path)
        if (c.unicode() >= 0x80) return true;
    if (!m_last.isEmpty() && !path.endsWith(m_last)) return false;
    if (!m_first.isEmpty() && !(m_wholePath ? path : Glob::fileName(path)).startsWith(m_first))
        return false;
    for (const QString& part : m_parts)
        if (!path.contains(part)) return false;
    return true;
}

QString MatchNote::note(const QStringList& paths) const
{
    if (m_trimmed.isEmpty())
        return u"A pattern like notes/*.txt or todo.txt. One with no / matches that name in any "
               u"folder."_s;
    QStringList shown;
    bool more = false;
    for (const QString& path : paths) {
        // Most paths lack some literal part of the glob; finding that is far cheaper than
        // matching, which compares user-perceived characters.
        if (!mayMatch(path) || !m_glob.matches(path)) continue;
        // Exactly three matches end without an ellipsis, as only a fourth sets it.
        if (shown.size() == 3) {
            more = true;
            break;
        }
        shown << path;
    }
    if (shown.isEmpty()) return u"Matches no files yet"_s;
    return u"Matches "_s + shown.join(u", "_s) + (more ? u", …"_s : QString());
}

QString MatchNote::of(const QString& typed, const QStringList& paths)
{
    MatchNote note;
    note.setGlob(typed);
    return note.note(paths);
}

}  // namespace quorlen
