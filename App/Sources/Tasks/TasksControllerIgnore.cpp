/*
 * Adds suggested test folders to the ignore entries of a project's .quorlen.toml, creating that
 * file if it isn't there. The folders are escaped into entries, the change is handed to the
 * library, and its answer comes back later; a failure is kept in m_testFoldersRefusal for the rows
 * to show.
 */
#include "Tasks/TasksController.h"

#include "Config/ConfigEditor.h"
#include "Ignore/IgnoreRules.h"
#include "Model/Library.h"
#include "Tasks/WhenAnswered.h"

#include <QFileInfo>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorlen {

QString TasksController::ignoreEntry(const QString& folder)
{
    // The reader of ignore entries drops one leading backslash and reads a backslash before a
    // space as a space; the entry escapes exactly those, so it names that folder and no other.
    return IgnoreRules::entry(folder);
}

void TasksController::ignore(const TestFolderSuggestion& suggestion)
{
    onMainThread();
    const RootPath& project = suggestion.project;
    // An empty project path stands for the root itself, whose file has no folder before it. A
    // project at apps/web gives apps/web/.quorlen.toml.
    const QString path =
        project.path.isEmpty() ? u".quorlen.toml"_s : project.path + u"/.quorlen.toml"_s;
    QStringList entries;
    for (const QString& folder : suggestion.folders) entries << ignoreEntry(folder);

    // The location serves to see whether the file exists; the change names its target by root and
    // path. A location that can't be resolved counts as no file, so a new one is asked for.
    std::optional<QUrl> location;
    if (project.path.isEmpty()) {
        if (const auto folder = m_library.url(project.root)) location = Library::configUrl(*folder);
    } else {
        location = m_detail->url(RootPath{project.root, path});
    }
    const RootPath file{project.root, path};
    const bool exists = location && QFileInfo::exists(location->toLocalFile());
    const FileChange change =
        exists ? FileChange(file,
                            FileChange::Edit{
                                [entries](const QString& text) -> std::expected<QString, Refusal> {
                                    // The entries are added to the text handed in at the time of
                                    // writing, so the file's other settings come from its current
                                    // content. A failure becomes a refusal with the editor's own
                                    // sentence.
                                    auto added = ConfigEditor::add(entries, u"ignore"_s, text);
                                    if (!added)
                                        return std::unexpected(
                                            Refusal::notApplicable(added.error().sentence()));
                                    return *added;
                                }})
               : FileChange(file, FileChange::Create{ConfigEditor::newFile(u"ignore"_s, entries)});

    // The refusal of an earlier try is cleared before asking again, so it doesn't stand beside the
    // new attempt.
    assign(m_testFoldersRefusal, std::optional<RefusalText>(), &TasksController::rowStateChanged);
    QPointer<TasksController> self(this);
    whenAnswered(m_library.performing(u"Ignore Test Folders"_s, {change}), this,
                 [self](std::expected<qint64, WriteRefusal> result) {
                     // The answer can come after the controller is destroyed, hence the test of
                     // self. A success needs nothing more here.
                     if (!self || result) return;
                     self->assign(self->m_testFoldersRefusal,
                                  self->m_writer->refusalText(result.error()),
                                  &TasksController::rowStateChanged);
                 });
}

}  // namespace quorlen
