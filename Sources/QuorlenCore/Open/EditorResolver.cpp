/*
 * Builds the list of editors to try for one file, strongest reason first. The resolver combines
 * the user's choices with the marker names found around the file, and passes each suggestion
 * through one filter that drops missing, repeated and uninstalled editors. The order of the calls
 * in resolve is therefore the order of preference.
 */
#include "Open/EditorResolver.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

QString lastPiece(QStringView text, QChar separator)
{
    // Empty pieces are skipped, so "a/b/" split at "/" gives "b", and text made of separators
    // alone gives a null string.
    const QStringList pieces = text.toString().split(separator, Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QString() : pieces.last();
}

bool isAppleMarker(const QString& name)
{
    return name == u"Package.swift" || name.endsWith(u".xcodeproj") ||
           name.endsWith(u".xcworkspace");
}

}  // namespace

bool EditorResolver::isMarkdown(QStringView path)
{
    // Without a dot the whole path would come back as its last piece, and a file named just "md"
    // would pass for Markdown.
    if (!path.contains(u'.')) return false;
    static const QStringList kExtensions = {u"md"_s, u"markdown"_s, u"mdown"_s, u"mkd"_s};
    return kExtensions.contains(lastPiece(path, u'.').toLower());
}

bool EditorResolver::isAppleSource(QStringView path)
{
    if (!path.contains(u'.')) return false;
    static const QStringList kExtensions = {u"swift"_s, u"m"_s,   u"h"_s,
                                            u"c"_s,     u"cpp"_s, u"metal"_s};
    return kExtensions.contains(lastPiece(lastPiece(path, u'/'), u'.').toLower());
}

std::vector<EditorResolver::Choice> EditorResolver::resolve(const QString& path,
                                                            const QSet<QString>& markers) const
{
    std::vector<Choice> list;
    const auto add = [&](std::optional<Editor> editor, Reason reason) {
        if (!editor) return;
        // The first reason to name an editor stays. This test comes before the installed one, so
        // an editor already listed isn't looked up again.
        if (std::ranges::any_of(list, [&](const Choice& c) { return c.editor == editor; })) return;
        // With no callback, no editor counts as installed and the list holds just the system
        // default.
        if (!m_installed || !m_installed(*editor)) return;
        list.push_back({editor, std::move(reason)});
    };
    using Kind = Reason::Kind;
    const bool markdown = isMarkdown(path);

    add(m_choices.projectOverride, Reason::of(Kind::projectOverride));
    add(m_choices.rootEditor, Reason::of(Kind::rootConfig));
    if (m_choices.vaultMarkdownInObsidian && markdown && markers.contains(u".obsidian"_s))
        add(Editor::obsidian, Reason::of(Kind::vault));
    if (isAppleSource(path)) {
        QStringList names(markers.begin(), markers.end());
        // A QSet has no stable order; sorting makes the reported marker the same each time.
        // "B.xcodeproj" and "A.xcworkspace" give "A.xcworkspace".
        names.sort();
        const auto marker = std::ranges::find_if(names, isAppleMarker);
        if (marker != names.end()) add(Editor::xcode, Reason::of(Kind::appleProject, *marker));
    }
    if (markers.contains(u".vscode"_s)) {
        const std::optional<Editor> code = m_choices.codeEditor;
        // A .vscode folder suits any editor of the family, so a chosen Cursor is kept, while a
        // chosen Zed gives way to VS Code here and is added later as the code editor.
        add(code && isVSCodeFamily(*code) ? *code : Editor::vscode,
            Reason::of(Kind::marker, u".vscode"_s));
    }
    if (markers.contains(u".idea"_s)) add(Editor::jetbrains, Reason::of(Kind::marker, u".idea"_s));
    if (markdown) add(m_choices.markdownEditor, Reason::of(Kind::markdownEditor));
    add(m_choices.codeEditor, Reason::of(Kind::codeEditor));
    // This goes past the filter, which would drop an entry without an editor, so the result is
    // never empty.
    list.push_back({std::nullopt, Reason::of(Kind::systemDefault)});
    return list;
}

}  // namespace quorlen
