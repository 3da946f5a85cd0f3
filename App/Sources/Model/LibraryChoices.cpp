// Choices about folders and projects that the index keeps, some with an app-side undo.
#include "Model/Library.h"

namespace quorlen {

using Call = std::function<QFuture<IndexEngine::Result<void>>(IndexEngine&)>;

// Runs a choice that has no undo entry. The result is ignored, so a failure gives no beep, and the
// refresh follows either way. With no open index the call is dropped silently.
void Library::change(Call call)
{
    if (!m_index) return;
    call(*m_index).then(this, [this](const IndexEngine::Result<void>&) { refresh(false); });
}

// Runs `call` and, only once the engine reports success, records `undo`, so a failed choice leaves
// no entry that would reverse something that never happened. `after` is handed to the refresh on
// success alone.
void Library::changeWithUndo(const RootPath& path, Call call, UndoAction undo,
                             std::function<void()> after)
{
    if (!m_index) return;
    call(*m_index).then(this, [this, path, undo, after](const IndexEngine::Result<void>& done) {
        // A failure still refreshes, so that what is shown matches what the index holds.
        if (!done) {
            beep();
            refresh(false);
            return;
        }
        // `false` because no file write goes with this entry: the choice lives in the index alone.
        record(false, undo, {path.root});
        refresh(false, after);
    });
}

// A former name can't be worked out from the new one, as a flag can by flipping it, so the name
// state is read first and the undo restores it. If that read fails, the change is not attempted.
void Library::renameWithUndo(const RootPath& path, Call call)
{
    if (!m_index) return;
    m_index->projectNameState(path).then(
        this, [this, path, call](const IndexEngine::Result<ProjectNameState>& state) {
            if (!state) {
                beep();
                refresh(false);
                return;
            }
            // The state is copied into the undo, which may run long after this continuation.
            // `changeWithUndo` checks the index again, as it may have closed during the read.
            changeWithUndo(path, call, [path, before = *state](IndexEngine& engine) {
                return engine.restoreProjectName(path, before);
            });
        });
}

// The undo is the same call with the flag flipped: `promote(path, true)` records
// `setPromoted(path, false)`.
void Library::promote(const RootPath& path, bool promoted)
{
    changeWithUndo(
        path, [=](IndexEngine& engine) { return engine.setPromoted(path, promoted); },
        [=](IndexEngine& engine) { return engine.setPromoted(path, !promoted); },
        [this, path, promoted] {
            if (promoted) emit added(Added::project(path));
        });
}

void Library::renameProject(const RootPath& path, const std::optional<QString>& name)
{
    // Captured by value, since the call runs only after the name state has arrived, when the
    // caller's references may be gone.
    renameWithUndo(path, [=](IndexEngine& engine) { return engine.setProjectName(path, name); });
}

void Library::forgetProjectName(const RootPath& path, const QString& name)
{
    renameWithUndo(path, [=](IndexEngine& engine) { return engine.forgetProjectName(path, name); });
}

void Library::treatAsBlog(const RootPath& path, bool blog)
{
    changeWithUndo(
        path, [=](IndexEngine& engine) { return engine.setBlog(path, blog); },
        [=](IndexEngine& engine) { return engine.setBlog(path, !blog); });
}

void Library::dismissSuggestion(const RootPath& path, bool dismissed)
{
    change([=](IndexEngine& engine) { return engine.setSuggestionDismissed(path, dismissed); });
}

void Library::dismissBlogSuggestion(const RootPath& path, bool dismissed)
{
    change([=](IndexEngine& engine) { return engine.setBlogSuggestionDismissed(path, dismissed); });
}

void Library::dismissTestFolders(const RootPath& path)
{
    change([=](IndexEngine& engine) { return engine.setTestFoldersDismissed(path, true); });
}

void Library::showTestFolders(const RootPath& path)
{
    change([=](IndexEngine& engine) { return engine.setTestFoldersDismissed(path, false); });
}

void Library::linkTag(const QString& tag, const RootPath& project)
{
    change([=](IndexEngine& engine) { return engine.setTagLink(tag, project); });
}

void Library::redirectTag(const QString& tag, const RootPath& project)
{
    linkTag(tag, project);
}

void Library::unlinkTag(const QString& tag)
{
    // Sets the link to no project, a different engine call from the clearing in `relinkTag`.
    change([=](IndexEngine& engine) { return engine.setTagLink(tag, std::nullopt); });
}

void Library::relinkTag(const QString& tag)
{
    change([=](IndexEngine& engine) { return engine.clearTagLink(tag); });
}

void Library::dismissTagChoice(const QString& tag)
{
    change([=](IndexEngine& engine) { return engine.setTagChoiceDismissed(tag, true); });
}

void Library::showTagChoice(const QString& tag)
{
    change([=](IndexEngine& engine) { return engine.setTagChoiceDismissed(tag, false); });
}

void Library::showHealthCheck(const QString& check, const RootPath& project)
{
    change([=](IndexEngine& engine) { return engine.showHealthCheck(check, project); });
}

void Library::hideSetupFile(const QString& file, const RootPath& project)
{
    change([=](IndexEngine& engine) { return engine.setSetupFileHidden(file, project, true); });
}

}  // namespace quorlen
