/*
 * Turns a copy's text into changes to Markdown files and lists the files to offer as targets.
 * Nothing is read or written here: the edits are functions of the current text, so whatever
 * depends on a file's content, such as checkbox or bullet, is decided when they are called.
 * `addChange` builds a line and leaves its position to `atTop`.
 */
#include "Clipboard/CopySaving.h"

#include "Clipboard/AgentMap.h"
#include "Clipboard/ReferenceFile.h"
#include "Markdown/MarkdownDocument.h"
#include "Mutations/NewTask.h"
#include "Text/TextLines.h"

#include <algorithm>
#include <unordered_set>

namespace quorlen {

namespace {

// An empty path is the root's top and must not give a leading slash: "" gives "PLAN.md", "docs"
// gives "docs/PLAN.md".
QString below(const QString& path, const QString& name)
{
    return path.isEmpty() ? name : path + u'/' + name;
}

}  // namespace

RootPath CopySaving::referenceFile(const RootPath& place, const QString& name)
{
    return RootPath{place.root, below(place.path, name)};
}

FileChange CopySaving::saveChange(const RootPath& file, bool exists, const QString& title,
                                  const QString& text, bool isMap)
{
    if (!exists) return FileChange(file, FileChange::Create{ReferenceFile::newFile(title, text)});
    // The captures are copies, because the edit outlives this call.
    auto edit = [title, text, isMap](const QString& current) -> std::expected<QString, Refusal> {
        if (isMap) {
            auto replaced =
                ReferenceFile::replacing(title, text, current, [](const ReferenceFile::Item& item) {
                    return AgentMap::parse(item.text).has_value();
                });
            // With no earlier agent map to replace, the map is appended like other text.
            if (replaced) return *replaced;
        }
        return ReferenceFile::appending(title, text, current);
    };
    return FileChange(file, FileChange::Edit{edit});
}

std::optional<FileChange> CopySaving::addChange(const QString& text, bool idea,
                                                const RootPath& file)
{
    auto line = NewTask::line((idea ? text + QStringLiteral(" #idea") : text).simplified(), true);
    if (!line) return std::nullopt;
    auto edit = [line = *line](const QString& current) -> std::expected<QString, Refusal> {
        // `mid(6)` cuts the six characters of "- [ ] ", so "- [ ] Call" becomes "- Call". It
        // relies on the line starting with exactly that prefix.
        auto written = NewTask::usesCheckboxes(current) ? line : QStringLiteral("- ") + line.mid(6);
        return atTop(written, current);
    };
    return FileChange(file, FileChange::Edit{edit});
}

// `start` is the line after the front matter and title, `first` the first line with text from
// there on. With "# Plan" followed directly by "Text", `start` is 1 and both neighbours are prose,
// so the result is "# Plan", blank, the new line, blank, "Text".
QString CopySaving::atTop(const QString& line, QStringView text)
{
    TextLines lines(text);
    const MarkdownDocument document = MarkdownDocument::fromLines(lines.contents());
    const qsizetype count = document.count();
    const auto textAfter = [&](qsizetype from) {
        while (from < count && document[from].isBlank()) ++from;
        return from;
    };
    qsizetype start = document.frontMatterRange() ? document.frontMatterRange()->upper : 0;
    qsizetype first = textAfter(start);
    // Only a level-1 heading that comes before any other text is skipped as the title; the line
    // goes above any other heading.
    if (first < count && document[first].isBody() && document[first].heading &&
        document[first].heading->level == 1) {
        start = first + 1;
        first = textAfter(start);
    }
    const auto isListItem = [&](qsizetype i) {
        return document[i].isBody() && document[i].listItem && document[i].listItem->indent == 0;
    };
    if (first < count && isListItem(first)) {
        // The empty range replaces nothing, so the line is inserted above the first item and the
        // list stays in one piece.
        lines.replace(LineRange{first, first}, {line});
        return lines.text();
    }
    const auto isProse = [&](qsizetype i) {
        // The bounds matter: `start - 1` is -1 in a file with no front matter or title, and
        // `start` equals `count` when nothing follows.
        return i >= 0 && i < count && document[i].isBody() && !document[i].isBlank() &&
               !document[i].listItem;
    };
    QStringList with{line};
    if (isProse(start - 1)) with.prepend(QString());
    if (isProse(start)) with.append(QString());
    lines.replace(LineRange{start, start}, with);
    return lines.text();
}

std::vector<RootPath> CopySaving::targetFiles(const std::optional<RootPath>& last,
                                              const std::vector<RootPath>& projectFiles,
                                              const std::vector<TaskFile>& taskFiles)
{
    std::vector<RootPath> files;
    auto offer = [&files](const RootPath& file) {
        if (std::ranges::find(files, file) == files.end()) files.push_back(file);
    };
    if (last) offer(*last);
    for (const auto& file : projectFiles) offer(file);
    std::vector<TaskFile> recent;
    std::unordered_set<RootPath> seen;
    for (const auto& task : taskFiles)
        if (seen.insert(task.file).second) recent.push_back(task);
    std::ranges::stable_sort(recent, [](const TaskFile& a, const TaskFile& b) {
        // Files without a known time go last, and ties keep their given order.
        return a.changed && (!b.changed || *a.changed > *b.changed);
    });
    // The cut comes before duplicates are dropped, so files already offered use up places: if 2 of
    // the 8 recent files were offered above, 6 are added.
    if (qsizetype(recent.size()) > recentFiles) recent.resize(recentFiles);
    for (const auto& task : recent) offer(task.file);
    return files;
}

std::optional<RootPath> CopySaving::planFile(const std::optional<RootPath>& project)
{
    if (!project) return std::nullopt;
    return RootPath{project->root, below(project->path, QStringLiteral("PLAN.md"))};
}

}  // namespace quorlen
