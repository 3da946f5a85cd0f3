#pragma once

#include "Open/Launch.h"
#include "Text/RawValue.h"

#include <QHashFunctions>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace quorlen {

// The editors a folder's files can be opened in, in their declared order; a folder's settings
// file names one by its raw value (its id).
enum class Editor {
    vscode,     // "vscode"
    cursor,     // "cursor"
    windsurf,   // "windsurf"
    vscodium,   // "vscodium"
    zed,        // "zed"
    bbedit,     // "bbedit"
    nova,       // "nova"
    xcode,      // "xcode"
    obsidian,   // "obsidian"
    iaWriter,   // "ia-writer"
    typora,     // "typora"
    markedit,   // "markedit"
    jetbrains,  // "jetbrains"
};

QString toRaw(Editor editor);
template <>
std::optional<Editor> fromRaw<Editor>(QStringView raw);
template <>
std::span<const Editor> allCases<Editor>();

// The name the settings list the editor by ("VS Code", "iA Writer", ...).
QString name(Editor editor);
// The desktop ids (file names of XDG application entries, without ".desktop") by which the
// editor's installed app is found, the first found in this order winning: the distribution's,
// flatpak's and snap's names. An id ending in "*" stands for every id with that prefix. Empty
// for an editor that has no build for this system, which is then never installed.
const QStringList& desktopIDs(Editor editor);
// VS Code and the editors built from it (vscode, cursor, windsurf, vscodium).
bool isVSCodeFamily(Editor editor);
// The code editors in the order the settings list them; the first installed one is the
// detected default.
std::span<const Editor> codeEditors();
// The Markdown editors in the order the settings list them.
std::span<const Editor> markdownEditors();

// The ways of opening `path` (at the 1-based `line` and `column`, when given) in `editor`, to
// be tried in order; never empty, always ending with the installed app. `cliAvailable` is
// asked at most once, and only when a command-line tool could serve.
std::vector<Launch> launches(Editor editor, const QString& path, std::optional<int> line,
                             std::optional<int> column,
                             const std::function<bool(const QString&)>& cliAvailable,
                             bool sandboxed);

inline size_t qHash(Editor editor, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(editor), seed);
}

}  // namespace quorlen
