/*
 * Moves through a list of places by an index, with the search text kept beside it. Opening,
 * stepping and swapping change the list or the index and then emit one signal, while the unfold
 * value has a signal of its own.
 */
#include "Settings/SettingsNav.h"

namespace quorlen {

// The history starts with one place and no method empties it, so current() has a valid slot from
// the start.
SettingsNav::SettingsNav(QObject* parent) : QObject(parent), m_history{Place{}} {}

QString SettingsNav::trimmed(const QString& query)
{
    qsizetype start = 0;
    qsizetype end = query.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(query[start])) ++start;
    while (end > start && blank(query[end - 1])) --end;
    return query.mid(start, end - start);
}

bool SettingsNav::searching() const
{
    return !trimmed(m_query).isEmpty();
}

void SettingsNav::setQuery(const QString& query)
{
    if (query == m_query) return;
    m_query = query;
    emit changed();
}

void SettingsNav::setUnfold(std::optional<QString> unfold)
{
    if (unfold == m_unfold) return;
    m_unfold = std::move(unfold);
    emit unfoldChanged();
}

void SettingsNav::open(SettingsTab pane, std::optional<RootPath> site,
                       std::optional<QString> folder, bool replacing)
{
    // Collects both possible changes, the cleared query and the new place, so that one call emits
    // at most once.
    bool moved = false;
    if (!m_query.isEmpty()) {
        m_query.clear();
        moved = true;
    }
    const Place place{pane, std::move(site), std::move(folder)};
    if (replacing) {
        if (m_history.size() != 1 || m_history.front() != place || m_at != 0) {
            m_history = {place};
            m_at = 0;
            moved = true;
        }
    } else if (place != current()) {
        // Drops the places ahead before adding: with A, B, C and the index on B, opening D leaves
        // A, B, D with the index on 2.
        m_history.resize(size_t(m_at) + 1);
        m_history.push_back(place);
        m_at = int(m_history.size()) - 1;
        moved = true;
    }
    if (moved) emit changed();
}

bool SettingsNav::canGoBack() const
{
    // A query of blanks does not count as searching, so Back then steps through the history and
    // leaves that text in place.
    return searching() || m_at > 0;
}

bool SettingsNav::canGoForward() const
{
    return !searching() && m_at < int(m_history.size()) - 1;
}

void SettingsNav::back()
{
    if (searching()) {
        setQuery(QString());
        return;
    }
    if (m_at == 0) return;
    --m_at;
    emit changed();
}

void SettingsNav::forward()
{
    if (!canGoForward()) return;
    ++m_at;
    emit changed();
}

void SettingsNav::swap(const Place& place)
{
    if (current() == place) return;
    m_history[size_t(m_at)] = place;
    emit changed();
}

void SettingsNav::leavePage()
{
    const Place top{current().pane, std::nullopt, std::nullopt};
    // Stepping back keeps the page ahead, where Forward can return to it; the swap below
    // overwrites it instead, so the top is not added as a further place.
    if (m_at > 0 && m_history[size_t(m_at) - 1] == top) {
        --m_at;
        emit changed();
        return;
    }
    swap(top);
}

}  // namespace quorlen
