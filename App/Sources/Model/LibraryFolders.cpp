// Adding, retrying, removing and rebuilding watched folders, and new index settings.
#include "Model/Library.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Paths are compared as cleaned text, so "/a/b/" and "/a/./b" both become "/a/b"; links are not
// resolved.
QString standardized(const QUrl& url)
{
    return QDir::cleanPath(url.toLocalFile());
}

// The path is cleaned first because a trailing slash would leave the file name empty: "/a/b/" has
// none, "/a/b" has "b".
QString lastComponent(const QUrl& url)
{
    return QFileInfo(standardized(url)).fileName();
}

}  // namespace

// One add call: its new folders, taken one at a time, and the failures so far.
struct Library::AddRun {
    QList<QUrl> folders;
    std::optional<QString> name;
    // Set only when a name was passed and the call had exactly one folder, so one name never lands
    // on several folders.
    bool naming = false;
    bool opening = false;
    QStringList failures;
};

// Filters out folders already watched or being added, then hands the rest to addNext as one run. A
// call that brings nothing new changes neither m_adding nor the problem text.
void Library::add(const QList<QUrl>& folders, bool opening, const std::optional<QString>& name)
{
    if (!m_index) return;
    QSet<QString> known;
    for (const Root& root : m_roots) known.insert(standardized(root.info.url));
    QList<QUrl> fresh;
    for (const QUrl& folder : folders)
        if (!known.contains(standardized(folder)) && !m_adding.contains(folder))
            fresh.append(folder);
    // Progress is reset only while no other add is under way; otherwise the running add's progress
    // would be wiped.
    if (m_adding.isEmpty()) m_index->progress().reset();
    if (fresh.isEmpty()) return;
    setAdding(m_adding + fresh);
    auto run = std::make_shared<AddRun>(
        AddRun{fresh, name, name.has_value() && folders.size() == 1, opening, {}});
    // Queued, so add returns before the first addRoot call and the run starts from the event loop.
    QMetaObject::invokeMethod(
        this, [this, run] { addNext(run); }, Qt::QueuedConnection);
}

// Takes one folder, and finish calls back here once the refresh after it is done, so the engine
// never gets two folders of one run at once. The shared run stays alive through the callbacks'
// copies.
void Library::addNext(std::shared_ptr<AddRun> run)
{
    if (run->folders.isEmpty() || !m_index) return;
    const QUrl folder = run->folders.takeFirst();
    // After each folder: the failures of this call so far stay in `problem`; it is cleared only
    // while every folder of the call has been added.
    const auto finish = [this, run, folder](std::optional<QString> root,
                                            std::optional<QString> failure) {
        if (failure) run->failures.append(*failure);
        setProblem(run->failures.isEmpty() ? std::nullopt
                                           : std::optional(run->failures.join(u'\n')));
        // Read anew, since another add call may have put more folders in m_adding while this one
        // was opening.
        QList<QUrl> adding = m_adding;
        adding.removeAll(folder);
        setAdding(adding);
        refresh(false, [this, run, root] {
            // A folder that opened but couldn't be named still has its id, so it is announced even
            // though its failure is kept in the run.
            if (run->opening && root) emit added(Added::folder(*root));
            addNext(run);
        });
    };
    const auto sentence = [folder](const QString& error) {
        return u"Couldn't add "_s + lastComponent(folder) + u": "_s + error;
    };
    m_index->addRoot(folder).then(
        this, [this, run, finish, sentence](const IndexEngine::Result<QString>& root) {
            if (!root) return finish(std::nullopt, sentence(root.error()));
            if (!run->naming) return finish(*root, std::nullopt);
            m_index->setProjectName(RootPath{*root, {}}, run->name)
                .then(this, [finish, sentence, id = *root](const IndexEngine::Result<void>& named) {
                    finish(id, named ? std::nullopt : std::optional(sentence(named.error())));
                });
        });
}

void Library::retryUnavailable()
{
    if (!m_index) return;
    const bool any = std::any_of(m_roots.begin(), m_roots.end(), [](const Root& root) {
        return root.info.unavailable.has_value();
    });
    if (!any) return;
    // Both a failed call and an answer of false skip the refresh.
    m_index->retryUnavailable().then(this, [this](const IndexEngine::Result<bool>& opened) {
        if (opened && *opened) refresh(false);
    });
}

void Library::remove(const QString& root)
{
    if (!m_index) return;
    m_index->removeRoot(root).then(this, [this, root](const IndexEngine::Result<void>& removed) {
        if (removed)
            // The folder's rows are gone: undoing a choice made in it would bring rows back.
            dropAppSideOf(root);
        else
            setProblem(u"Couldn't remove the folder: "_s + removed.error());
        refresh(false);
    });
}

void Library::rebuild()
{
    if (!m_index || m_rebuilding) return;
    set(m_rebuilding, true, &Library::rebuildingChanged);
    m_index->rebuild().then(this, [this](const IndexEngine::Result<void>& rebuilt) {
        // Success clears an earlier problem text too; update below leaves it standing.
        setProblem(rebuilt ? std::nullopt
                           : std::optional(u"Couldn't rebuild the index: "_s + rebuilt.error()));
        set(m_rebuilding, false, &Library::rebuildingChanged);
        refresh(false);
    });
}

void Library::update(const IndexSettings& settings)
{
    if (!m_index) return;
    m_index->update(settings).then(this, [this](const IndexEngine::Result<void>& updated) {
        if (!updated) setProblem(u"Couldn't apply the new settings: "_s + updated.error());
        refresh(false);
    });
}

}  // namespace quorlen
