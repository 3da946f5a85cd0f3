/*
 * Converts editors to the raw ids that name them in settings, and back. Reading compares the text
 * with what toRaw gives for each listed editor, so both directions share one table of ids.
 */
#include "Open/Editor.h"

#include <array>

namespace quorlen {

namespace {

// An editor missing here would still convert to its id, but fromRaw would not recognise that id
// and allCases would not show it.
constexpr std::array kAllEditors = {
    Editor::vscode, Editor::cursor,   Editor::windsurf,  Editor::vscodium, Editor::zed,
    Editor::bbedit, Editor::nova,     Editor::xcode,     Editor::obsidian, Editor::iaWriter,
    Editor::typora, Editor::markedit, Editor::jetbrains,
};

}  // namespace

QString toRaw(Editor editor)
{
    switch (editor) {
        case Editor::vscode:
            return QStringLiteral("vscode");
        case Editor::cursor:
            return QStringLiteral("cursor");
        case Editor::windsurf:
            return QStringLiteral("windsurf");
        case Editor::vscodium:
            return QStringLiteral("vscodium");
        case Editor::zed:
            return QStringLiteral("zed");
        case Editor::bbedit:
            return QStringLiteral("bbedit");
        case Editor::nova:
            return QStringLiteral("nova");
        case Editor::xcode:
            return QStringLiteral("xcode");
        case Editor::obsidian:
            return QStringLiteral("obsidian");
        case Editor::iaWriter:
            return QStringLiteral("ia-writer");
        case Editor::typora:
            return QStringLiteral("typora");
        case Editor::markedit:
            return QStringLiteral("markedit");
        case Editor::jetbrains:
            return QStringLiteral("jetbrains");
    }
    // Reached just by a value outside the enumeration. With no default label above, a compiler can
    // warn when a new editor lacks a case.
    return {};
}

template <>
std::optional<Editor> fromRaw<Editor>(QStringView raw)
{
    // The match is exact, case included: "zed" gives Editor::zed, "Zed" gives none.
    for (const Editor editor : kAllEditors)
        if (raw == toRaw(editor)) return editor;
    return std::nullopt;
}

template <>
std::span<const Editor> allCases<Editor>()
{
    // The span views a static array, so it stays valid for the whole run.
    return kAllEditors;
}

}  // namespace quorlen
