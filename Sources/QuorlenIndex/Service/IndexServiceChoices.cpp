// Per-project choices: promotions, names, blogs, dismissed suggestions, seen and squash marks,
// tag links, drift documents and hidden health checks. They live in the index database beside
// the index so that every snapshot applies them; each is announced only once it is stored.
#include "Service/IndexService.h"

#include "Text/TextLines.h"
#include "Text/Unicode.h"

#include <algorithm>

namespace quorlen {

using namespace Qt::StringLiterals;

namespace {

using Void = IndexService::Result<void>;

// Runs one store write once the store is there; a failure becomes the service's error.
template <class Write>
Void stored(Void ready, Write write)
{
    // An error in ready is returned before write runs, so a write that uses m_store is not reached
    // when requireStore() failed. Callers that have already checked the store pass {} for ready,
    // which is a success.
    if (!ready) return ready;
    auto done = write();
    if (!done) return std::unexpected(ServiceError::from(done.error()));
    return {};
}

// Names are the same when they read the same: canonically equivalent texts are one name.
bool sameName(const QString& a, const QString& b)
{
    // Only the encoding is evened out: an "é" stored as one code point equals an "e" followed by a
    // combining accent. Case still counts, so "Atlas" and "atlas" are two names here.
    return Unicode::nfc(a) == Unicode::nfc(b);
}

// The looser comparison is for the list of earlier names, where spellings that differ only in case
// count as one entry. Whether a project's name has changed at all is decided by sameName.
bool sameNameIgnoringCase(const QString& a, const QString& b)
{
    return Unicode::nfc(a).compare(Unicode::nfc(b), Qt::CaseInsensitive) == 0;
}

// Reads the names and the earlier names of all projects and picks out this one. A project without
// a given name leaves state.name unset, and one without earlier names gets an empty list, so
// neither case is an error.
IndexService::Result<ProjectNameState> nameState(Store& store, const RootPath& project)
{
    auto names = store.projectNames();
    if (!names) return std::unexpected(ServiceError::from(names.error()));
    auto earlier = store.projectEarlierNames();
    if (!earlier) return std::unexpected(ServiceError::from(earlier.error()));
    ProjectNameState state;
    if (const auto found = names->constFind(project); found != names->constEnd())
        state.name = *found;
    state.earlierNames = earlier->value(project);
    return state;
}

// The root ids of the items, each once, in the order they first occur.
template <class T, class RootOf>
QStringList distinctRoots(const std::vector<T>& items, RootOf rootOf)
{
    // The search runs over the roots found so far, not over the items, so its cost depends on how
    // many folders are involved. Items from A, B and A give A, B, and so one announcement for each
    // folder.
    QStringList roots;
    for (const T& item : items)
        if (!roots.contains(rootOf(item))) roots.append(rootOf(item));
    return roots;
}

QStringList distinctRoots(const std::vector<IndexedItem>& items)
{
    return distinctRoots(items, [](const IndexedItem& item) { return item.root; });
}

// The done marks' keys of the items that are done; an anchor that cannot be encoded fails the
// whole list.
IndexService::Result<std::vector<Store::DoneKey>> doneKeys(const std::vector<IndexedItem>& items)
{
    std::vector<Store::DoneKey> keys;
    for (const IndexedItem& item : items) {
        // Open items are passed over without an error, so a mixed selection can be handed in
        // whole. A list with no done item gives an empty list of keys.
        if (!item.item.isDone()) continue;
        auto anchor = Store::anchorKey(item.item.anchor);
        if (!anchor) return std::unexpected(ServiceError::from(anchor.error()));
        keys.push_back({item.root, *anchor});
    }
    return keys;
}

// The open marks' entries (file and key) of the items that are not done.
std::vector<Store::SeenEntry> openEntries(const std::vector<IndexedItem>& items)
{
    std::vector<Store::SeenEntry> entries;
    for (const IndexedItem& item : items) {
        if (item.item.isDone()) continue;
        // Unlike a done mark's key, the open key comes without a Result, so building this list
        // cannot fail and the function returns it plainly.
        entries.push_back({{item.root, item.item.path}, IndexedItem::openKey(item.item.anchor)});
    }
    return entries;
}

}  // namespace

QFuture<IndexService::Result<void>> IndexService::setPromoted(const RootPath& folder, bool promoted)
{
    // The arguments are captured by copy because the work is handed to call and its outcome comes
    // back through a future: the caller's references need not outlive this function.
    return call([this, folder, promoted]() -> Result<void> {
        auto done = stored(requireStore(), [&] { return m_store->setPromoted(folder, promoted); });
        if (!done) return done;
        // The promotion is stored first so that the refresh works from it, and the announcement
        // follows once the projects are settled. The folder's path goes in the argument where
        // handleSteps passes the paths whose git state changed. If the refresh fails, its error is
        // returned without an announcement.
        if (auto refreshed = refreshProjects(folder.root, QSet<QString>{folder.path}); !refreshed)
            return refreshed;
        announce(folder.root);
        return {};
    });
}

QFuture<IndexService::Result<ProjectNameState>> IndexService::projectNameState(
    const RootPath& project)
{
    return call([this, project]() -> Result<ProjectNameState> {
        // nameState takes a reference to the store, so the store has to be checked before m_store
        // is dereferenced.
        if (auto ready = requireStore(); !ready) return std::unexpected(ready.error());
        return nameState(*m_store, project);
    });
}

QFuture<IndexService::Result<void>> IndexService::setProjectName(const RootPath& project,
                                                                 const std::optional<QString>& name)
{
    return call([this, project, name]() -> Result<void> {
        if (auto ready = requireStore(); !ready) return ready;
        // A missing name and one made only of whitespace both end up empty here, and both mean
        // that the given name is taken away.
        const QString trimmed = trimmingWhitespace(name.value_or(QString()));

        // Naming a project after the name it was detected with is the same as not naming it.
        auto records = m_store->projectRecords();
        if (!records) return std::unexpected(ServiceError::from(records.error()));
        // The record is matched by folder and path together. When there is none, there is no
        // detected name to compare with, and any name that is not blank is taken as given.
        const auto detected =
            std::find_if(records->begin(), records->end(), [&](const ProjectRecord& record) {
                return record.rootID == project.root && record.path == project.path;
            });
        std::optional<QString> given;
        // With a detected name of "atlas", entering " atlas " leaves given unset, while "Atlas" is
        // kept because sameName respects case.
        if (!trimmed.isEmpty() &&
            (detected == records->end() || !sameName(trimmed, detected->name)))
            given = trimmed;

        // The state is read before anything is written, since the name about to be replaced has to
        // move into the earlier names.
        auto state = nameState(*m_store, project);
        if (!state) return std::unexpected(state.error());
        QStringList earlier = state->earlierNames;
        // Adds a former name at the end of the list unless the list already has it in some mix of
        // case, so going back and forth between names does not make the list grow.
        auto file = [&earlier](const QString& former) {
            const bool known = std::any_of(earlier.begin(), earlier.end(), [&](const QString& e) {
                return sameNameIgnoringCase(e, former);
            });
            if (!known) earlier.append(former);
        };
        if (given) {
            if (state->name) {
                // The name is already in use, so nothing is written and nothing announced.
                if (sameName(*state->name, *given)) return {};
                file(*state->name);
            }
            // The name in use must not be listed as an earlier one too. This has to come after the
            // former name is filed: going from "Atlas" to "atlas" first files "Atlas" and then
            // removes it here. Going from B back to A turns [A] into [A, B] and then into [B].
            earlier.removeIf([&](const QString& e) { return sameNameIgnoringCase(e, *given); });
        } else {
            // No name was given before and none is given now, so there is nothing to file or
            // store.
            if (!state->name) return {};
            file(*state->name);
        }

        if (auto done = stored({}, [&] { return m_store->setProjectName(project, given); }); !done)
            return done;
        if (auto done =
                stored({}, [&] { return m_store->setProjectEarlierNames(project, earlier); });
            !done)
            return done;
        // Reached only after both writes succeeded, so whoever reads the names on this
        // announcement finds the new name together with its matching list of earlier ones.
        announce(project.root);
        return {};
    });
}

QFuture<IndexService::Result<void>> IndexService::forgetProjectName(const RootPath& project,
                                                                    const QString& name)
{
    return call([this, project, name]() -> Result<void> {
        if (auto ready = requireStore(); !ready) return ready;
        auto earlier = m_store->projectEarlierNames();
        if (!earlier) return std::unexpected(ServiceError::from(earlier.error()));
        QStringList kept = earlier->value(project);
        // Case counts here, so only the spelling asked for goes; the name in use is left alone. A
        // name that is not in the list changes nothing, yet the list is still stored and the
        // folder announced.
        kept.removeIf([&](const QString& e) { return sameName(e, name); });
        auto done = stored({}, [&] { return m_store->setProjectEarlierNames(project, kept); });
        if (done) announce(project.root);
        return done;
    });
}

QFuture<IndexService::Result<void>> IndexService::restoreProjectName(const RootPath& project,
                                                                     const ProjectNameState& state)
{
    // The state is written just as it was handed in. Unlike setProjectName, this does not trim,
    // compare with the detected name or file the replaced name, so a state read earlier through
    // projectNameState comes back without an extra earlier name.
    return call([this, project, state]() -> Result<void> {
        if (auto done = stored(requireStore(),
                               [&] { return m_store->setProjectName(project, state.name); });
            !done)
            return done;
        if (auto done = stored(
                {}, [&] { return m_store->setProjectEarlierNames(project, state.earlierNames); });
            !done)
            return done;
        announce(project.root);
        return {};
    });
}

QFuture<IndexService::Result<void>> IndexService::setBlog(const RootPath& folder, bool blog)
{
    return call([this, folder, blog]() -> Result<void> {
        auto done = stored(requireStore(), [&] { return m_store->setBlog(folder, blog); });
        if (!done) return done;
        // A blog inside a project is a project of its own only while sites in projects are.
        if (m_settings.micrositesAreProjects) {
            // The set is empty because no git state changed, as after a change of ignore rules in
            // rootConfigChanged. With the setting off, the mark is only stored and announced.
            if (auto refreshed = refreshProjects(folder.root, QSet<QString>{}); !refreshed)
                return refreshed;
        }
        announce(folder.root);
        return {};
    });
}

QFuture<IndexService::Result<void>> IndexService::setBlogSuggestionDismissed(const RootPath& folder,
                                                                             bool dismissed)
{
    return call([this, folder, dismissed]() -> Result<void> {
        // The kinds of dismissal go through the same store call, and this text is what tells them
        // apart.
        auto done = stored(requireStore(),
                           [&] { return m_store->dismiss(folder, u"treatAsBlog"_s, dismissed); });
        if (done) announce(folder.root);
        return done;
    });
}

QFuture<IndexService::Result<void>> IndexService::setSuggestionDismissed(const RootPath& folder,
                                                                         bool dismissed)
{
    return call([this, folder, dismissed]() -> Result<void> {
        auto done = stored(requireStore(), [&] {
            return m_store->dismiss(folder, u"treatAsProject"_s, dismissed);
        });
        if (done) announce(folder.root);
        return done;
    });
}

QFuture<IndexService::Result<void>> IndexService::setTestFoldersDismissed(const RootPath& folder,
                                                                          bool dismissed)
{
    return call([this, folder, dismissed]() -> Result<void> {
        auto done = stored(requireStore(),
                           [&] { return m_store->dismiss(folder, u"testFolders"_s, dismissed); });
        if (done) announce(folder.root);
        return done;
    });
}

QFuture<IndexService::Result<void>> IndexService::setSquashed(const std::vector<IndexedItem>& items,
                                                              bool squashed)
{
    return call([this, items, squashed]() -> Result<void> {
        if (auto ready = requireStore(); !ready) return ready;
        // All keys are built before the write, so an anchor that cannot be encoded ends the call
        // with nothing marked.
        auto keys = doneKeys(items);
        if (!keys) return std::unexpected(keys.error());
        auto done = stored({}, [&] { return m_store->setSquashed(*keys, squashed); });
        if (!done) return done;
        // The folders come from all the items handed in, so a folder is announced even when its
        // items were open and therefore passed over.
        for (const QString& root : distinctRoots(items)) announce(root);
        return {};
    });
}

QFuture<IndexService::Result<void>> IndexService::markSeen(const std::vector<SeenItem>& items)
{
    return call([this, items]() -> Result<void> {
        std::vector<Store::SeenMark> marks;
        for (const SeenItem& seen : items) {
            // A done item has no open mark to set. The others each keep their own time, so one
            // call can carry items seen at different moments.
            if (seen.item.item.isDone()) continue;
            marks.push_back({{seen.item.root, seen.item.item.path},
                             IndexedItem::openKey(seen.item.item.anchor),
                             seen.at});
        }
        auto done = stored(requireStore(), [&] { return m_store->markSeen(marks); });
        if (!done) return done;
        for (const QString& root :
             distinctRoots(items, [](const SeenItem& seen) { return seen.item.root; }))
            announce(root);
        return {};
    });
}

QFuture<IndexService::Result<void>> IndexService::markDone(const std::vector<IndexedItem>& items,
                                                           const QDateTime& at)
{
    return call([this, items, at]() -> Result<void> {
        if (auto ready = requireStore(); !ready) return ready;
        auto keys = doneKeys(items);
        if (!keys) return std::unexpected(keys.error());
        // One time is stored for the whole selection, unlike markSeen, where each item brings its
        // own.
        auto done = stored({}, [&] { return m_store->markDone(*keys, at); });
        if (!done) return done;
        for (const QString& root : distinctRoots(items)) announce(root);
        return {};
    });
}

QFuture<IndexService::Result<void>> IndexService::setStaleSquashed(
    const std::vector<IndexedItem>& items, bool squashed)
{
    return call([this, items, squashed]() -> Result<void> {
        // The counterpart of setSquashed for items that are not done: openEntries drops the done
        // ones. The entries are built inside the write, so that work is skipped when the store is
        // not there.
        auto done = stored(requireStore(),
                           [&] { return m_store->setStaleSquashed(openEntries(items), squashed); });
        if (!done) return done;
        for (const QString& root : distinctRoots(items)) announce(root);
        return {};
    });
}

QFuture<IndexService::Result<void>> IndexService::setTagLink(const QString& tag,
                                                             const std::optional<RootPath>& project)
{
    return call([this, tag, project]() -> Result<void> {
        // The tag is lowercased so that "Work" and "work" share one link. Without a project the
        // record is still saved, with root and path both unset; removing the record is left to
        // clearTagLink.
        TagLinkRecord link{Unicode::lowercased(tag), std::nullopt, std::nullopt};
        if (project) {
            link.rootID = project->root;
            link.path = project->path;
        }
        auto done = stored(requireStore(), [&] { return m_store->save(link); });
        // A link without a project belongs to no folder, so it is announced with an empty root.
        if (done) announce(project ? project->root : QString());
        return done;
    });
}

QFuture<IndexService::Result<void>> IndexService::clearTagLink(const QString& tag)
{
    return call([this, tag]() -> Result<void> {
        // The tag has to be lowercased in the same way as in setTagLink, or the saved link would
        // not be found.
        auto done =
            stored(requireStore(), [&] { return m_store->clearTagLink(Unicode::lowercased(tag)); });
        if (done) announce(QString());
        return done;
    });
}

QFuture<IndexService::Result<void>> IndexService::setTagChoiceDismissed(const QString& tag,
                                                                        bool dismissed)
{
    return call([this, tag, dismissed]() -> Result<void> {
        auto done = stored(requireStore(), [&] {
            // A tag has no folder, so it takes the place of the path under an empty root, which
            // lets it use the same store call as the folder suggestions.
            return m_store->dismiss(RootPath{QString(), Unicode::lowercased(tag)}, u"tagChoice"_s,
                                    dismissed);
        });
        if (done) announce(QString());
        return done;
    });
}

QFuture<IndexService::Result<void>> IndexService::setDriftDoc(const RootPath& project,
                                                              const std::optional<QString>& doc)
{
    return call([this, project, doc]() -> Result<void> {
        auto done = stored(requireStore(), [&] { return m_store->setDriftDoc(project, doc); });
        if (done) announce(project.root);
        return done;
    });
}

QFuture<IndexService::Result<void>> IndexService::setHealthCheckHidden(ProjectHealth::Check check,
                                                                       const RootPath& project,
                                                                       bool hidden)
{
    return call([this, check, project, hidden]() -> Result<void> {
        auto done = stored(requireStore(), [&] {
            // The check is stored as its raw text, the form in which showHealthCheck takes it
            // directly.
            return m_store->setHidden(HiddenHealthKey{project, toRaw(check)}, hidden);
        });
        if (done) announce(project.root);
        return done;
    });
}

QFuture<IndexService::Result<void>> IndexService::showHealthCheck(const QString& check,
                                                                  const RootPath& project)
{
    return call([this, check, project]() -> Result<void> {
        auto done = stored(requireStore(), [&] {
            // Taking the key as text lets this bring back entries that are not a
            // ProjectHealth::Check. For example, "missingSetup:README.md" matches what
            // setSetupFileHidden stored for README.md.
            return m_store->setHidden(HiddenHealthKey{project, check}, false);
        });
        if (done) announce(project.root);
        return done;
    });
}

QFuture<IndexService::Result<void>> IndexService::setSetupFileHidden(const QString& file,
                                                                     const RootPath& project,
                                                                     bool hidden)
{
    return call([this, file, project, hidden]() -> Result<void> {
        auto done = stored(requireStore(), [&] {
            // The file name is part of the key, so each setup file of a project is hidden
            // separately, and the prefix keeps these keys apart from a check that happens to be
            // named like a file.
            return m_store->setHidden(HiddenHealthKey{project, u"missingSetup:"_s + file}, hidden);
        });
        if (done) announce(project.root);
        return done;
    });
}

}  // namespace quorlen
