/*
 * Parses a copied outline of agent sessions into places, sessions and handoffs, and words a
 * one-line count of them. parse() tries each line after the marker as a handoff, then as a bullet,
 * and takes what is left for a place, so no line is rejected as malformed. Nesting comes from
 * order alone: a session joins the last place read, and a handoff the last session of that place.
 * Places that end up without sessions are dropped, so a parsed map has at least one session.
 */
#include "Clipboard/AgentMap.h"

#include "Clipboard/AgentText.h"
#include "Text/Unicode.h"

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The text before and after the first ": ", or the whole text trimmed of spaces and colons.
std::pair<QString, QString> nameAndRest(QStringView text)
{
    // A bullet's text arrives trimmed, so "docs: " has become "docs:", which holds no ": " and
    // gives the name "docs" with an empty rest.
    const qsizetype colon = text.indexOf(u": ");
    if (colon < 0) return {AgentText::stripped(text, u" :").toString(), QString()};
    return {text.left(colon).toString(), AgentText::trimmed(text.mid(colon + 2))};
}

QString withoutOneFinalPeriod(QString text)
{
    if (text.endsWith(u'.')) text.chop(1);
    return text;
}

}  // namespace

std::optional<QString> AgentMap::handoff(QStringView line)
{
    if (line.startsWith(u"\u2192")) return AgentText::trimmed(line.mid(1));
    if (line.startsWith(u"->")) return AgentText::trimmed(line.mid(2));
    return std::nullopt;
}

// The mark counts only with a space after it: parse() takes "-x" or a lone "-" for a place line.
std::optional<QString> AgentMap::bullet(QStringView line)
{
    if (line.size() < 2 || line[1] != u' ') return std::nullopt;
    if (line[0] != u'-' && line[0] != u'*' && line[0] != u'\u2022') return std::nullopt;
    return AgentText::trimmed(line.mid(2));
}

AgentMap::Place AgentMap::place(QStringView line)
{
    Place out;
    // The last " (" opens the path, so "app (old) (~/app)" keeps "app (old)" as its name.
    const qsizetype open = line.lastIndexOf(u" (");
    if (line.endsWith(u')') && open >= 0) {
        out.name = line.left(open).toString();
        // For "app (~/app)" the size is 11 and `open` is 3, so this is mid(5, 5), "~/app". "app
        // ()" leaves the path unset.
        const QStringView path = line.mid(open + 2, line.size() - open - 3);
        if (!path.isEmpty()) out.path = path.toString();
    } else {
        out.name = line.toString();
    }
    return out;
}

std::optional<AgentMap> AgentMap::parse(QStringView text)
{
    const auto marker = CopyMarker::parse(text);
    if (!marker || marker->kind != CopyMarker::agents) return std::nullopt;

    AgentMap map;
    map.marker = *marker;
    bool pastMarker = false;
    for (const QString& raw : AgentText::lines(text)) {
        const QStringView line = AgentText::trimmedView(raw);
        if (line.isEmpty()) continue;
        if (!pastMarker) {
            pastMarker = true;
            continue;
        }
        if (const auto h = handoff(line)) {
            // A handoff directly under a place line has no session to join and is dropped, even if
            // an earlier place has sessions.
            if (map.places.empty() || map.places.back().sessions.empty()) continue;
            const qsizetype colon = h->indexOf(u": ");
            Handoff made = colon < 0
                               ? Handoff{AgentText::stripped(*h, u" :").toString(), QString()}
                               : Handoff{h->left(colon), AgentText::trimmed(h->mid(colon + 2))};
            map.places.back().sessions.back().handoffs.push_back(std::move(made));
        } else if (const auto b = bullet(line)) {
            if (map.places.empty()) map.places.push_back(Place{u"elsewhere"_s, std::nullopt, {}});
            auto [name, rest] = nameAndRest(*b);
            Session session{std::move(name), QString(), std::nullopt, {}};
            // The first ". " divides role from lane: "Writes pages. Only web/. No code." gives the
            // role "Writes pages" and the lane "Only web/. No code".
            const qsizetype stop = rest.indexOf(u". ");
            if (stop >= 0) {
                session.role =
                    withoutOneFinalPeriod(AgentText::trimmed(QStringView(rest).left(stop)));
                QString lane =
                    withoutOneFinalPeriod(AgentText::trimmed(QStringView(rest).mid(stop + 2)));
                if (!lane.isEmpty()) session.lane = std::move(lane);
            } else {
                session.role = withoutOneFinalPeriod(AgentText::trimmed(rest));
            }
            map.places.back().sessions.push_back(std::move(session));
        } else {
            map.places.push_back(place(line));
        }
    }
    // Stray prose was stored as a place too; it goes here unless a session followed it.
    std::erase_if(map.places, [](const Place& p) { return p.sessions.empty(); });
    if (map.places.empty()) return std::nullopt;
    return map;
}

qsizetype AgentMap::sessionCount() const
{
    qsizetype n = 0;
    for (const Place& p : places) n += static_cast<qsizetype>(p.sessions.size());
    return n;
}

QString AgentMap::summary() const
{
    const qsizetype sessions = sessionCount();
    const qsizetype count = static_cast<qsizetype>(places.size());
    const QString first =
        sessions == 1 ? u"1 session"_s : QString::number(sessions) + u" sessions"_s;
    const QString second = count == 1 ? u"1 place"_s : QString::number(count) + u" places"_s;
    return first + u" in "_s + second;
}

QString AgentMap::Place::shortName(QStringView session) const
{
    const QString prefix = name + u' ';
    // Past this test the session has more clusters than the prefix, which keeps clusters[drop]
    // below in range.
    if (Unicode::graphemeCount(session) <= Unicode::graphemeCount(prefix))
        return session.toString();
    if (!Unicode::lowercased(session).startsWith(Unicode::lowercased(prefix)))
        return session.toString();
    // Drop as many characters as the prefix has.
    const auto clusters = Unicode::graphemes(session);
    // Counted in clusters because lowercasing can change the length in units. With the place
    // "Docs", "docs site" drops 5 clusters and leaves "site".
    const auto drop = static_cast<size_t>(Unicode::graphemeCount(prefix));
    return session.mid(clusters[drop].start).toString();
}

}  // namespace quorlen
