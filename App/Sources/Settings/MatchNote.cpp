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
    if (glob == m_trimmed && !m_trimmed.isEmpty()) return;
    m_trimmed = glob;
    m_glob = Glob(glob);
}

QString MatchNote::note(const QStringList& paths) const
{
    if (m_trimmed.isEmpty())
        return u"A pattern like notes/*.txt or todo.txt. One with no / matches that name in any "
               u"folder."_s;
    QStringList shown;
    bool more = false;
    for (const QString& path : paths) {
        if (!m_glob.matches(path)) continue;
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
