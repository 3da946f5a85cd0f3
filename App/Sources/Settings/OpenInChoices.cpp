/*
 * Works out which editors a settings pane offers, which one it shows as chosen, and how projects
 * are listed. The functions keep no state, so a caller passes in the installed set, the stored
 * choices and the project names each time. Projects are held in hash tables keyed by folder path,
 * which have no useful order, so the functions that return project lists sort them with
 * PersonOrder.
 */
#include "Settings/OpenInChoices.h"

#include <QCollator>
#include <QDir>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The order a person sorts names in: letters by the user's locale with case aside, runs of
// digits by their value ("Project 2" before "project 10"). Done here rather than left to the
// collator's numeric mode, which not every collation backend has.
class PersonOrder {
public:
    PersonOrder() { m_text.setCaseSensitivity(Qt::CaseInsensitive); }

    // Walks both names in step, one run of digits or of other characters at a time, and stops at
    // the first pair that differs. For "Project 2" and "project 10" the text runs are equal with
    // case aside, then 2 has fewer digits than 10 and comes first.
    int compare(QStringView a, QStringView b) const
    {
        qsizetype i = 0;
        qsizetype j = 0;
        while (i < a.size() && j < b.size()) {
            const bool digitA = a[i].isDigit();
            const bool digitB = b[j].isDigit();
            const qsizetype endA = run(a, i, digitA);
            const qsizetype endB = run(b, j, digitB);
            int order = 0;
            // Only two digit runs are compared by value; a number facing other text is left to the
            // collator.
            if (digitA && digitB)
                order = numbers(a.mid(i, endA - i), b.mid(j, endB - j));
            else
                order = m_text.compare(a.mid(i, endA - i), b.mid(j, endB - j));
            if (order != 0) return order;
            i = endA;
            j = endB;
        }
        // All runs so far were equal, so the name with something left over sorts later: "v"
        // against "v2" gives 0 - 1 = -1.
        return int(a.size() - i > 0) - int(b.size() - j > 0);
    }

private:
    // The caller passes the kind of the character at the start, so the end lies at least one
    // character further on, and the loop in compare must finish.
    static qsizetype run(QStringView text, qsizetype from, bool digits)
    {
        while (from < text.size() && text[from].isDigit() == digits) ++from;
        return from;
    }
    // Compares digits as text, so a number too long for an integer type still works. Once leading
    // zeros are gone, fewer digits means a smaller number; one digit is kept, so 000 becomes 0.
    static int numbers(QStringView a, QStringView b)
    {
        while (a.size() > 1 && a.front() == u'0') a = a.mid(1);
        while (b.size() > 1 && b.front() == u'0') b = b.mid(1);
        if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
        return a.compare(b);
    }

    QCollator m_text;
};

}  // namespace

std::optional<Editor> OpenInChoices::detected(const Installed& installed)
{
    for (const Editor editor : codeEditors())
        if (installed.contains(editor)) return editor;
    return std::nullopt;
}

std::vector<Editor> OpenInChoices::codeChoices(const Installed& installed)
{
    std::vector<Editor> offered;
    for (const Editor editor : codeEditors())
        if (installed.contains(editor)) offered.push_back(editor);
    return offered;
}

EditorSetting OpenInChoices::shownCodeEditor(const std::optional<EditorSetting>& stored,
                                             const Installed& installed)
{
    // A stored choice is returned even when its editor is not installed.
    if (stored) return *stored;
    if (const auto found = detected(installed)) return EditorSetting::editor(*found);
    return EditorSetting::system();
}

std::vector<Editor> OpenInChoices::markdownChoices(const Installed& installed)
{
    std::vector<Editor> offered;
    for (const Editor editor : markdownEditors())
        if (editor != Editor::obsidian && installed.contains(editor)) offered.push_back(editor);
    for (const Editor editor : codeEditors())
        if (installed.contains(editor)) offered.push_back(editor);
    return offered;
}

std::vector<Editor> OpenInChoices::overrideChoices(const Installed& installed)
{
    std::vector<Editor> offered;
    for (const Editor editor : allCases<Editor>())
        if (installed.contains(editor)) offered.push_back(editor);
    return offered;
}

OpenInChoices::Names OpenInChoices::projectNames(
    const std::vector<std::pair<QString, RootPath>>& projects,
    const std::function<std::optional<QString>(const QString&)>& folderOf)
{
    Names names;
    for (const auto& [name, project] : projects) {
        const std::optional<QString> root = folderOf(project.root);
        if (!root) continue;
        // Cleaning removes a trailing slash, so /data/Notes/ with the path work gives
        // /data/Notes/work. The stored editors are looked up by this same string, so its form must
        // not change.
        QString folder = QDir::cleanPath(*root);
        if (!project.path.isEmpty()) folder += u"/"_s + project.path;
        // Two projects that lead to the same folder share one entry, and the later name replaces
        // the earlier.
        names.insert(folder, name);
    }
    return names;
}

std::vector<QString> OpenInChoices::overridden(const Editors& editors, const Names& names)
{
    // Starts from the stored editors, so a folder without a known project is listed too; it is
    // sorted by its full path.
    std::vector<QString> folders(editors.keyBegin(), editors.keyEnd());
    const PersonOrder collator;
    std::stable_sort(folders.begin(), folders.end(), [&](const QString& a, const QString& b) {
        return collator.compare(names.value(a, a), names.value(b, b)) < 0;
    });
    return folders;
}

std::vector<std::pair<QString, QString>> OpenInChoices::addable(const Names& names,
                                                                const Editors& editors)
{
    std::vector<std::pair<QString, QString>> pairs;
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        if (!editors.contains(it.key())) pairs.emplace_back(it.key(), it.value());
    const PersonOrder collator;
    std::stable_sort(pairs.begin(), pairs.end(), [&](const auto& a, const auto& b) {
        return collator.compare(a.second, b.second) < 0;
    });
    return pairs;
}

std::optional<Editor> OpenInChoices::editorToAdd(const std::optional<EditorSetting>& code,
                                                 const Installed& installed)
{
    // A stored editor is used whether or not it is installed. With nothing stored the detected one
    // is tried first. The system default names no editor, so it leads to the first installed one.
    if (code && code->editor()) return code->editor();
    const std::vector<Editor> choices = overrideChoices(installed);
    if (!code)
        if (const auto found = detected(installed)) return found;
    if (choices.empty()) return std::nullopt;
    return choices.front();
}

Editor OpenInChoices::projectEditor(const Editors& editors, const QString& folder,
                                    const Installed& installed)
{
    // A stored entry wins even if its editor is gone. The fallback below gives a fixed editor when
    // none is installed, so there is a result in every case.
    if (const auto found = editors.constFind(folder); found != editors.constEnd()) return *found;
    const std::vector<Editor> choices = overrideChoices(installed);
    return choices.empty() ? Editor::vscode : choices.front();
}

}  // namespace quorlen
