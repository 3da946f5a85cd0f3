/*
 * Holds the fixed facts about each editor: its display name, the desktop ids its app may be
 * installed under, and its place in the code and Markdown lists. Everything is a constant or a
 * list built on first use and then kept, so callers get references and spans that stay valid. The
 * order within each list carries meaning, because earlier entries are preferred.
 */
#include "Open/Editor.h"

#include <array>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// This order differs from that of the enumeration, and moving an entry changes which installed
// editor becomes the detected default. JetBrains is in neither this list nor the Markdown one.
constexpr std::array kCodeEditors = {
    Editor::vscode,   Editor::cursor, Editor::zed,    Editor::windsurf,
    Editor::vscodium, Editor::nova,   Editor::bbedit, Editor::xcode,
};

constexpr std::array kMarkdownEditors = {
    Editor::iaWriter,
    Editor::typora,
    Editor::markedit,
    Editor::obsidian,
};

// JetBrains IDEs, in the order their Mac identifiers are tried: the distributions' and the
// tarballs' entry names, flatpak's, then the Toolbox's ("jetbrains-idea-<hash>" and so on).
QStringList jetbrainsIDs()
{
    static const QStringList kProducts = {
        u"idea"_s,  u"idea-ce"_s, u"webstorm"_s, u"pycharm"_s,  u"pycharm-ce"_s, u"goland"_s,
        u"rider"_s, u"clion"_s,   u"phpstorm"_s, u"rubymine"_s, u"rustrover"_s,
    };
    // The ids go in by kind rather than by product, so an exact "jetbrains-rider" ranks above the
    // flatpak id of IDEA, and the prefix patterns come after all exact ids.
    QStringList ids;
    for (const QString& product : kProducts) ids << u"jetbrains-"_s + product;
    ids << u"com.jetbrains.IntelliJ-IDEA-Ultimate"_s << u"com.jetbrains.IntelliJ-IDEA-Community"_s
        << u"com.jetbrains.WebStorm"_s << u"com.jetbrains.PyCharm-Professional"_s
        << u"com.jetbrains.PyCharm-Community"_s << u"com.jetbrains.GoLand"_s
        << u"com.jetbrains.Rider"_s << u"com.jetbrains.CLion"_s << u"com.jetbrains.PhpStorm"_s
        << u"com.jetbrains.RubyMine"_s << u"com.jetbrains.RustRover"_s;
    // The "-ce" products need no pattern of their own: "jetbrains-idea-*" already covers every id
    // that begins with "jetbrains-idea-ce-".
    for (const QString& product : kProducts)
        if (!product.endsWith(u"-ce"_s)) ids << u"jetbrains-"_s + product + u"-*"_s;
    return ids;
}

}  // namespace

// Gives text for display; settings files store the id from toRaw instead, so a name can change
// without breaking them.
QString name(Editor editor)
{
    switch (editor) {
        case Editor::vscode:
            return QStringLiteral("VS Code");
        case Editor::cursor:
            return QStringLiteral("Cursor");
        case Editor::windsurf:
            return QStringLiteral("Windsurf");
        case Editor::vscodium:
            return QStringLiteral("VSCodium");
        case Editor::zed:
            return QStringLiteral("Zed");
        case Editor::bbedit:
            return QStringLiteral("BBEdit");
        case Editor::nova:
            return QStringLiteral("Nova");
        case Editor::xcode:
            return QStringLiteral("Xcode");
        case Editor::obsidian:
            return QStringLiteral("Obsidian");
        case Editor::iaWriter:
            return QStringLiteral("iA Writer");
        case Editor::typora:
            return QStringLiteral("Typora");
        case Editor::markedit:
            return QStringLiteral("MarkEdit");
        case Editor::jetbrains:
            return QStringLiteral("JetBrains IDE");
    }
    return {};
}

const QStringList& desktopIDs(Editor editor)
{
    // All the lists are built on the first call, whichever editor is asked for, and their
    // initialisation is thread-safe as function statics. Returning references to them is sound
    // because they live until the program ends.
    static const QStringList kNone;
    static const QStringList kVSCode = {u"code"_s, u"com.visualstudio.code"_s, u"code_code"_s};
    static const QStringList kCursor = {u"cursor"_s, u"cursor_cursor"_s};
    static const QStringList kWindsurf = {u"windsurf"_s};
    static const QStringList kVSCodium = {u"codium"_s, u"com.vscodium.codium"_s,
                                          u"codium_codium"_s};
    static const QStringList kZed = {u"dev.zed.Zed"_s, u"zed"_s};
    static const QStringList kObsidian = {u"obsidian"_s, u"md.obsidian.Obsidian"_s,
                                          u"obsidian_obsidian"_s};
    static const QStringList kTypora = {u"typora"_s, u"io.typora.Typora"_s};
    static const QStringList kJetBrains = jetbrainsIDs();
    switch (editor) {
        case Editor::vscode:
            return kVSCode;
        case Editor::cursor:
            return kCursor;
        case Editor::windsurf:
            return kWindsurf;
        case Editor::vscodium:
            return kVSCodium;
        case Editor::zed:
            return kZed;
        case Editor::obsidian:
            return kObsidian;
        case Editor::typora:
            return kTypora;
        case Editor::jetbrains:
            return kJetBrains;
        // These editors are listed one by one instead of under a default label, so that a newly
        // added editor can draw a compiler warning here.
        case Editor::bbedit:
        case Editor::nova:
        case Editor::xcode:
        case Editor::iaWriter:
        case Editor::markedit:
            return kNone;
    }
    return kNone;
}

// EditorResolver uses this to decide whether the user's code editor may stand in for VS Code in a
// folder with a .vscode marker.
bool isVSCodeFamily(Editor editor)
{
    return editor == Editor::vscode || editor == Editor::cursor || editor == Editor::windsurf ||
           editor == Editor::vscodium;
}

std::span<const Editor> codeEditors()
{
    return kCodeEditors;
}

std::span<const Editor> markdownEditors()
{
    return kMarkdownEditors;
}

}  // namespace quorlen
