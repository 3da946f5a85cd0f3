#pragma once

#include "Settings/SettingsEntry.h"
#include "Settings/SettingsTab.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quorlen {

// The settings search: which entries a query finds and how the Search page and the sidebar
// say so. The query is one piece of text, never split into words; a pane's title is part of
// every one of its entries' searched text, so the title alone finds the whole pane.
namespace SettingsSearch {

struct Result {
    SettingsTab tab;
    SettingsEntry entry;

    bool operator==(const Result&) const = default;
};

// More entries for a pane beyond its own list (one per site for the Sites pane).
using Extra = std::function<std::vector<SettingsEntry>(SettingsTab)>;

// The text an entry is found by: title, group, name and further words, a space apart.
QString searchedText(SettingsTab tab, const SettingsEntry& entry);
// The entries whose text holds the trimmed query, by pane in sidebar order and within a pane
// in the order of its list. Nothing for a query of blanks.
std::vector<Result> results(const QString& query, const Extra& extra = {});
// "1 setting", "2 settings".
QString countText(size_t count);
// "No settings match “q”." with the trimmed query.
QString noMatchText(const QString& query);
QString hintText();
// "Tasks", or "Tasks › Today" when the entry has a group.
QString pathLine(SettingsTab tab, const SettingsEntry& entry);
// Where the trimmed query first stands in the name, ignoring case: the part of the name to
// highlight; none when the entry was found by its other words.
std::optional<std::pair<qsizetype, qsizetype>> marked(const QString& name, const QString& query);
// The sidebar row's opacity during a search: 1 when one of the pane's own entries holds the
// query exactly as typed (ends untrimmed), else 0.38; always 1 while not searching.
double rowOpacity(SettingsTab tab, const QString& query);

}  // namespace SettingsSearch

}  // namespace quorlen
