/*
 * Holds the fixed facts about the settings panes: their names, blurbs, help pages and searchable
 * entries. Two tables, one of facts and one of entry lists, are built on first use, kept for the
 * life of the process and indexed by the enum's numeric value, while a separate array gives the
 * order in which panes are listed. The public functions are lookups into these. A new pane
 * therefore needs an enumerator, a place in the order, a row of facts at the matching position, a
 * case in makeEntries() and larger array sizes.
 */
#include "Settings/SettingsTab.h"

#include <array>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Sets the listing order, and is also what fromRawValue() and entries() walk. A pane left out here
// could not be found by its stable name, and its list of entries would stay empty.
constexpr std::array<SettingsTab, 9> allTabs{
    SettingsTab::general,   SettingsTab::appearance,   SettingsTab::folders,
    SettingsTab::openIn,    SettingsTab::integrations, SettingsTab::tasks,
    SettingsTab::hugoSites, SettingsTab::clipboard,    SettingsTab::advanced,
};

// `raw` identifies the pane in code and has to differ between panes, while `title` and `blurb` are
// text for the reader. `helpPage` is a path below the help site's root, and is empty for a pane
// that links to the root itself.
struct TabFacts {
    QString raw;
    QString title;
    QString helpPage;
    QString blurb;
};

const TabFacts& facts(SettingsTab tab)
{
    // Rows are matched to panes by position alone, in the order of the enum: SettingsTab::openIn
    // has the value 3, so the fourth row must be the "open-in" one. Moving an enumerator without
    // its row would give panes each other's names. A missing row at the end still compiles and
    // leaves empty strings.
    static const std::array<TabFacts, 9> table{{
        {u"general"_s, u"General"_s, u"setup/"_s,
         u"Choose how the panel opens, where it sits, and what Today shows."_s},
        {u"appearance"_s, u"Appearance"_s, u"setup/"_s,
         u"Set the theme, the menu bar icon, and how dates read."_s},
        {u"folders"_s, u"Folders"_s, u"projects/"_s,
         u"Choose the folders Quorlen reads, and what it skips in each."_s},
        {u"open-in"_s, u"Open In"_s, u"setup/"_s,
         u"Choose the editor a click opens, for all your files or one project."_s},
        {u"integrations"_s, u"Integrations"_s, QString(),
         u"Use Quorlen inside Obsidian, VS Code, and Claude Code."_s},
        {u"tasks"_s, u"Tasks"_s, u"tasks/"_s,
         u"Choose which files hold tasks, and where new ones go."_s},
        {u"hugo-sites"_s, u"Sites"_s, u"posts/"_s,
         u"Show your sites' posts on the Posts tab, and preview them as they'll look."_s},
        {u"clipboard"_s, u"Clipboard"_s, u"clipboard/"_s,
         u"Choose what the Clipboard tab keeps, and the clean-ups it offers."_s},
        {u"advanced"_s, u"Advanced"_s, u"setup/"_s,
         u"Skip folders everywhere, bring back what you've hidden, or start over."_s},
    }};
    // There is no range check, so `tab` must be one of the nine enumerators.
    return table[size_t(tab)];
}

// Builds an entry that belongs to no particular site, so the fourth field stays empty;
// SettingsWindow::siteEntries() is where that field gets a site's reference. `also` carries
// further words for a setting, many of them absent from its name, such as "hotkey shortcut
// keyboard" for "Show or hide the panel".
SettingsEntry entry(QString name, QString group, QString also,
                    std::optional<QString> unfolds = std::nullopt)
{
    return SettingsEntry{std::move(name), std::move(group), std::move(also), std::nullopt,
                         std::move(unfolds)};
}

// Each pane's settings as its rows name them, in the order the pane shows them.
std::vector<SettingsEntry> makeEntries(SettingsTab tab)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a pane added without entries.
    switch (tab) {
        // Entries of the same group stand next to each other, here Startup, Panel, Projects and
        // Updates in turn. Keep a new entry inside its group's run, since the order of this list
        // is the order callers get.
        case SettingsTab::general:
            return {
                entry(u"Launch at login"_s, u"Startup"_s, u"startup open at login"_s),
                entry(u"Show or hide the panel"_s, u"Panel"_s, u"hotkey shortcut keyboard"_s),
                entry(u"Dock to screen edges"_s, u"Panel"_s, u"dock docking snap edge sidebar"_s),
                entry(u"Keep panel in front"_s, u"Panel"_s,
                      u"floating float docked cover covered never always"_s),
                entry(u"Reopen where you left it"_s, u"Panel"_s,
                      u"restore launch relaunch position frame remember"_s),
                entry(u"Quiet"_s, u"Projects"_s, u"quiet mode hotkey shortcut stale fold dot"_s),
                entry(u"Draft in progress"_s, u"Projects"_s, u"today post blog writing"_s),
                entry(u"Latest copy"_s, u"Projects"_s, u"today clipboard"_s),
                entry(u"Suggest folders that look like projects"_s, u"Projects"_s,
                      u"suggestions plan chapters"_s),
                entry(u"Stale after"_s, u"Projects"_s, u"inactive activity days"_s),
                // The updates section closes the General pane.
                entry(u"Check for updates automatically"_s, u"Updates"_s,
                      u"updater version check now"_s),
            };
        // Where spelling varies, the extra words hold both forms, as in "colour color" for the
        // menu bar icon.
        case SettingsTab::appearance:
            return {
                entry(u"Appearance"_s, u"Theme"_s, u"light dark system theme"_s),
                entry(u"Menu bar icon"_s, u"Menu bar and Dock"_s,
                      u"monochrome colour color hidden"_s),
                entry(u"Show a dot in the menu bar for #p0 tasks"_s, u"Menu bar and Dock"_s,
                      u"p0 badge"_s),
                entry(u"Show in Dock and app switcher"_s, u"Menu bar and Dock"_s,
                      u"dock cmd-tab"_s),
                entry(u"Format"_s, u"Dates"_s, u"date format relative dates ago yesterday"_s),
            };
        // "Watched folders" is at once an entry without a group and the group of the five entries
        // after it. Four of those five also pass "soleFolder" as `unfolds`; following a symlinked
        // folder doesn't.
        case SettingsTab::folders:
            return {
                entry(u"Watched folders"_s, QString(), u"add remove grant stop watching"_s),
                entry(u"Projects"_s, u"Watched folders"_s,
                      u"ignore leave out review archive rename name submodule"_s, u"soleFolder"_s),
                entry(u"Ignored paths"_s, u"Watched folders"_s,
                      u"ignored in ignore ignores skip exclude pattern submodule"_s,
                      u"soleFolder"_s),
                entry(u"Folder name"_s, u"Watched folders"_s, u"rename name folder"_s,
                      u"soleFolder"_s),
                entry(u"Follow a symlinked folder"_s, u"Watched folders"_s,
                      u"symlink link follow"_s),
                entry(u"Stop Watching"_s, u"Watched folders"_s, u"remove unwatch forget folder"_s,
                      u"soleFolder"_s),
            };
        // The extra words name particular editors, which the row names leave out. The last entry
        // has no group, unlike the three before it.
        case SettingsTab::openIn:
            return {
                entry(u"Code editor"_s, u"Editors"_s, u"editor vscode zed xcode"_s),
                entry(u"Markdown editor"_s, u"Editors"_s, u"editor typora"_s),
                entry(u"Vault Markdown opens in Obsidian"_s, u"Editors"_s, u"obsidian vault"_s),
                entry(u"Projects with their own editor"_s, QString(),
                      u"editor per project overrides"_s),
            };
        // None of these entries has a group, so all four pass an empty string there.
        case SettingsTab::integrations:
            return {
                entry(u"Quorlen for Obsidian"_s, QString(),
                      u"plugin obsidian extension integration"_s),
                entry(u"Quorlen for VS Code"_s, QString(),
                      u"vscode cursor vscodium extension integration editor"_s),
                entry(
                    u"Quorlen for Claude Code"_s, QString(),
                    u"plugin claude code questions answers agent map integration download install"_s),
                entry(u"Request an Integration"_s, QString(),
                      u"plugin extension integration request support email"_s),
            };
        // Adjacent literals join into one string, so the space that ends the first half is needed:
        // without it "auto" and "delay" would become the single word "autodelay".
        case SettingsTab::tasks:
            return {
                entry(u"Squash done tasks"_s, u"Today"_s,
                      u"items clear finished done ticked tasks roll off rolled off automatic auto "
                      u"delay clean up"_s),
                entry(u"Snooze for"_s, u"Snooze"_s,
                      u"snooze snoozed later date default length tomorrow week month s key"_s),
                entry(u"Add new tasks to"_s, u"New tasks"_s, u"todo file plus"_s),
                entry(u"Well-known files"_s, u"Task files"_s, u"plan bugs todo testing"_s),
                entry(u"Your formats"_s, u"Task files"_s, u"custom glob pattern format"_s),
            };
        // These are the settings that exist whatever sites there are. Entries for the individual
        // sites can't be listed here, as this table never changes once built;
        // SettingsWindow::siteEntries() makes them on request, under the same group name, "Site
        // settings". "Preview" is both a group and the name of an entry in another group, so a
        // name alone doesn't tell where an entry belongs.
        case SettingsTab::hugoSites:
            return {
                entry(u"Show posts for sites"_s, u"Posts"_s,
                      u"blog posts hugo jekyll hexo eleventy astro"_s),
                entry(u"When Preview starts"_s, u"Preview"_s,
                      u"preview hugo server browser open page site background in front don't open "
                      u"it"_s),
                entry(u"Treat sites inside a project as projects"_s, u"Sites inside projects"_s,
                      u"microsite docs hugo jekyll hexo eleventy astro blog"_s),
                entry(u"Never treat as sites"_s, u"Sites inside projects"_s,
                      u"never treat these as sites not sites fixtures exampleSite hugo"_s,
                      u"notSites"_s),
                entry(u"New posts"_s, u"Site settings"_s,
                      u"folders single files bundles section layout"_s),
                entry(u"Recent"_s, u"Site settings"_s, u"all sites published count"_s),
                entry(u"Draft note"_s, u"Site settings"_s, u"working_on front matter field"_s),
                entry(u"Images"_s, u"Site settings"_s,
                      u"save to post image folder static bundle screenshots"_s),
                entry(u"Preview"_s, u"Site settings"_s,
                      u"hugo server command config preview.toml"_s),
                entry(u"System"_s, u"Site settings"_s, u"hugo markdown blog plain"_s),
                entry(u"Stop Treating as Blog"_s, u"Site settings"_s, u"markdown blog folder"_s),
            };
        // Squashing copies shares words such as "roll off", "auto" and "delay" with squashing done
        // tasks in the Tasks pane, so those words don't single out one entry.
        case SettingsTab::clipboard:
            return {
                entry(u"Keep copies while the panel is closed"_s, u"Copies"_s, u"history"_s),
                entry(u"Keep images"_s, u"Copies"_s,
                      u"screenshots pictures files finder save to post"_s),
                entry(u"Squash clipboard copies"_s, u"Copies"_s,
                      u"clipboard history clear copies roll off rolled off automatic auto delay "
                      u"clean up draft in progress today"_s),
                entry(u"Chips and their shortcuts"_s, u"Chips"_s,
                      u"shortcut hotkey services transforms"_s),
                entry(u"Unindent"_s, u"Chips"_s, u"indent flush"_s),
                entry(u"Clean Link"_s, u"Chips"_s, u"tracking utm url"_s),
                entry(u"Save copies to"_s, u"References"_s, u"references reference file save"_s),
                entry(u"All copies save to"_s, u"References"_s,
                      u"reference file folder agent map"_s),
            };
        // The word "ignore" appears on both of the first two entries here as well as in the
        // Folders pane, as each has its own kind of ignoring.
        case SettingsTab::advanced:
            return {
                entry(u"Ignored in every folder"_s, QString(), u"ignore global node_modules"_s),
                entry(u"Honour .gitignore"_s, u"Git"_s, u"gitignore ignore"_s),
                entry(u"Hidden"_s, QString(), u"suggestions health checks tag links restore"_s),
                entry(u"Read every folder again"_s, u"Start over"_s, u"rescan rebuild index"_s),
                entry(u"Reset the panel"_s, u"Start over"_s, u"reset panel state"_s),
            };
    }
    // Every enumerator returns above; this covers a value cast from a number outside the enum.
    return {};
}

}  // namespace

std::span<const SettingsTab> SettingsTabs::shown()
{
    // The span points into a constant with static storage, so callers may keep it.
    return allTabs;
}

QString SettingsTabs::rawValue(SettingsTab tab)
{
    return facts(tab).raw;
}

std::optional<SettingsTab> SettingsTabs::fromRawValue(const QString& raw)
{
    // The comparison is exact, including case: "open-in" finds a pane, "Open-In" doesn't.
    for (const SettingsTab tab : allTabs)
        if (facts(tab).raw == raw) return tab;
    return std::nullopt;
}

QString SettingsTabs::title(SettingsTab tab)
{
    return facts(tab).title;
}

QString SettingsTabs::blurb(SettingsTab tab)
{
    return facts(tab).blurb;
}

QUrl SettingsTabs::help(SettingsTab tab)
{
    // An empty helpPage leaves just the root, as for Integrations. Four panes (General,
    // Appearance, Open In and Advanced) share the "setup/" page.
    return QUrl(u"https://quorlen.app/help/"_s + facts(tab).helpPage);
}

const std::vector<SettingsEntry>& SettingsTabs::entries(SettingsTab tab)
{
    // The first call, for whichever pane, builds the lists of all nine; later calls only index.
    // The lists are never changed afterwards, so the returned reference stays good.
    static const std::array<std::vector<SettingsEntry>, 9> lists = [] {
        std::array<std::vector<SettingsEntry>, 9> made;
        // Each list is stored by enum value rather than by its position in allTabs, so the listing
        // order can change without sending callers to the wrong list.
        for (const SettingsTab each : allTabs) made[size_t(each)] = makeEntries(each);
        return made;
    }();
    return lists[size_t(tab)];
}

}  // namespace quorlen
