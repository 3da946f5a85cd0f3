#pragma once

#include "Model/EditorSetting.h"
#include "Open/Editor.h"
#include "Paths/RootPath.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace quorlen {

// What the Open In pane offers and how its per-project list is ordered, from the installed
// editors, the stored settings and the projects the index knows.
namespace OpenInChoices {

using Installed = QSet<Editor>;
using Names = QHash<QString, QString>;  // project folder path to project name
using Editors = QHash<QString, Editor>;

// The first installed code editor, in the order the settings list them.
std::optional<Editor> detected(const Installed& installed);
// The code editors offered: the installed ones, in order.
std::vector<Editor> codeChoices(const Installed& installed);
// What the code editor picker shows: the stored choice, else the detected editor, else the
// system's default.
EditorSetting shownCodeEditor(const std::optional<EditorSetting>& stored,
                              const Installed& installed);
// The Markdown editors (Obsidian aside) then the code editors, installed ones only.
std::vector<Editor> markdownChoices(const Installed& installed);
// Every installed editor, in the order of all editors.
std::vector<Editor> overrideChoices(const Installed& installed);
// The project folders by name, from the panel's project scopes; `folderOf` gives a watched
// folder's path by its id. A project whose watched folder has no path is left out: its path
// would name some unrelated folder from the root of the disk.
Names projectNames(const std::vector<std::pair<QString, RootPath>>& projects,
                   const std::function<std::optional<QString>(const QString&)>& folderOf);
// The folders with an editor of their own, by their shown name, in the order a person sorts
// (case aside, numbers by value).
std::vector<QString> overridden(const Editors& editors, const Names& names);
// The projects that can be given an editor, by name.
std::vector<std::pair<QString, QString>> addable(const Names& names, const Editors& editors);
// The editor a newly added project gets; none when there is none to give.
std::optional<Editor> editorToAdd(const std::optional<EditorSetting>& code,
                                  const Installed& installed);
// A project's editor as its picker shows it.
Editor projectEditor(const Editors& editors, const QString& folder, const Installed& installed);

}  // namespace OpenInChoices

}  // namespace quorlen
