/*
 * Matches a query against the settings entries and words the outcome for the user. results()
 * builds one searched string per entry and looks for the trimmed query in it, ignoring case;
 * marked() looks for the same query in the name alone, for highlighting. The functions keep no
 * state, so a caller passes the query each time.
 */
#include "Settings/SettingsSearch.h"

#include "Settings/SettingsNav.h"

using namespace Qt::StringLiterals;

namespace quorlen {

QString SettingsSearch::searchedText(SettingsTab tab, const SettingsEntry& entry)
{
    // Joined by spaces, the parts can be matched across their borders: title Tasks with group
    // Today is found by "tasks today".
    return SettingsTabs::title(tab) + u' ' + entry.group + u' ' + entry.name + u' ' + entry.also;
}

std::vector<SettingsSearch::Result> SettingsSearch::results(const QString& query,
                                                            const Extra& extra)
{
    const QString q = SettingsNav::trimmed(query);
    std::vector<Result> found;
    // Every string contains the empty one, so a blank query would otherwise list all entries.
    if (q.isEmpty()) return found;
    for (const SettingsTab tab : SettingsTabs::shown()) {
        auto consider = [&](const SettingsEntry& entry) {
            if (searchedText(tab, entry).contains(q, Qt::CaseInsensitive))
                found.push_back(Result{tab, entry});
        };
        for (const SettingsEntry& entry : SettingsTabs::entries(tab)) consider(entry);
        if (extra)
            for (const SettingsEntry& entry : extra(tab)) consider(entry);
    }
    return found;
}

QString SettingsSearch::countText(size_t count)
{
    return count == 1 ? u"1 setting"_s : QString::number(count) + u" settings"_s;
}

QString SettingsSearch::noMatchText(const QString& query)
{
    return u"No settings match “"_s + SettingsNav::trimmed(query) + u"”."_s;
}

QString SettingsSearch::hintText()
{
    return u"Try a word from a setting's name, like shortcut, dock or ignore."_s;
}

QString SettingsSearch::pathLine(SettingsTab tab, const SettingsEntry& entry)
{
    if (entry.group.isEmpty()) return SettingsTabs::title(tab);
    return SettingsTabs::title(tab) + u" › "_s + entry.group;
}

std::optional<std::pair<qsizetype, qsizetype>> SettingsSearch::marked(const QString& name,
                                                                      const QString& query)
{
    const QString q = SettingsNav::trimmed(query);
    if (q.isEmpty()) return std::nullopt;
    const qsizetype start = name.indexOf(q, 0, Qt::CaseInsensitive);
    if (start < 0) return std::nullopt;
    // For the name "Menu bar icon" and the query " bar " this gives start 5 and length 3.
    return std::pair{start, q.size()};
}

double SettingsSearch::rowOpacity(SettingsTab tab, const QString& query)
{
    if (SettingsNav::trimmed(query).isEmpty()) return 1;
    for (const SettingsEntry& entry : SettingsTabs::entries(tab))
        if (searchedText(tab, entry).contains(query, Qt::CaseInsensitive)) return 1;
    return 0.38;
}

}  // namespace quorlen
