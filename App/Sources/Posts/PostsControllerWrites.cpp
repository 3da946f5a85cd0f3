/*
 * Writes to posts: publishing and unpublishing, undo, and adding tasks, plus the task counts that
 * go with them. Changes go to the library as FileChange values, and the results come back later,
 * in callbacks that check whether the controller still exists. publish either edits the front
 * matter in place through change and perform, or, for jekyll and hexo, hands over to move, which
 * may relocate the file. Refused writes pass through refusalText. Publishing and undo show the
 * text through setRefusal or a callback, while added tasks return it in a future.
 */
#include "Posts/PostsController.h"

#include "Model/OffThread.h"
#include "Mutations/FrontMatterEditor.h"
#include "Mutations/NewTask.h"
#include "Parsers/FileFocus.h"
#include "Posts/PostMove.h"
#include "Posts/PostsTasks.h"
#include "Sites/Astro.h"
#include "Sites/Eleventy.h"
#include "Sites/MarkdownBlog.h"
#include "Snapshot/IndexSnapshot.h"
#include "TaskList/TaskListFileIndex.h"

#include <QFile>
#include <QPointer>
#include <QPromise>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

bool samePath(const RootPath& a, const RootPath& b)
{
    // Both parts must match, as the same relative path can exist under two roots.
    return a.root == b.root && a.path == b.path;
}

using EditFunction = std::function<std::expected<QString, Refusal>(const QString&)>;

FileChange::Kind edit(EditFunction function)
{
    // The function receives a file's text and returns the new text, or a refusal when the edit
    // doesn't apply.
    return FileChange::Edit{std::move(function)};
}

bool isTask(const IndexedItem& item)
{
    return (item.item.kind == ItemKind::todo || item.item.kind == ItemKind::bug) &&
           item.item.source.kind != ItemSource::Kind::taggedHeading;
}

// The post's items, by line.
template <class Each>
void eachItem(const IndexSnapshot& snapshot, const RootPath& file, Each each)
{
    const SnapshotItems& items = snapshot.items();
    // The index gives the positions of this file's items, which saves a walk through the whole
    // snapshot.
    for (const qsizetype at : TaskListFileIndex::of(snapshot).positions(file))
        each(items[size_t(at)]);
}

}  // namespace

std::optional<RefusalText> PostsController::refusalText(const WriteRefusal& refusal) const
{
    // The lookups below capture a guarded pointer and give nothing once the controller is gone.
    // The result can be empty too, and callers differ on that: perform shows nothing, undo beeps,
    // and writeTask uses its fallback.
    QPointer<const PostsController> self(this);
    const auto rootURL = [self](const QString& root) -> std::optional<QUrl> {
        return self ? self->m_library.url(root) : std::nullopt;
    };
    const auto rootName = [self, rootURL](const QString& root) -> std::optional<QString> {
        const auto at = rootURL(root);
        if (!at || !self) return std::nullopt;
        return self->shownPath(at->toLocalFile());
    };
    RefusalText::System system;
    system.log = m_system.log;
    return RefusalText::make(refusal, rootName, rootURL, system);
}

void PostsController::perform(const QString& title, const RootPath& file, FileChange::Kind kind,
                              std::function<void()> onDone)
{
    QPointer<PostsController> self(this);
    OffThread::answered(
        m_library.performing(title, {FileChange(file, std::move(kind))}), this,
        [self, file, onDone = std::move(onDone)](std::expected<qint64, WriteRefusal> result) {
            if (!self) return;
            if (result) {
                // onDone runs before the signal, so a redraw already sees what it changed. After a
                // refusal it doesn't run at all, which is why ending a kept focus is left to it.
                if (onDone) onDone();
                emit self->changed();
                return;
            }
            if (auto text = self->refusalText(result.error()))
                self->setRefusal(PostRefusal{file, *text});
        });
}

// --- Publishing ---

std::optional<HugoSite> PostsController::site(const Post& post) const
{
    const SiteList list = siteList();
    // The site is returned as a copy, so it outlives the list. A post found in no site gives
    // nothing, which change and publishEndingFocus treat as hugo.
    for (const HugoSite* one : list.sites)
        for (const Post& mine : one->posts)
            if (samePath(mine.file, post.file)) return *one;
    return std::nullopt;
}

void PostsController::askToPublish(const Post& post)
{
    setRefusal(std::nullopt);
    // The question comes up just for a draft that still has open tasks or is in focus. A draft
    // with two open tasks asks first; a published post with two open tasks is unpublished at once.
    if (!post.isDraft || (openTasks(post) == 0 && !m_tasks.isFocusFile(post.file))) {
        publish(post);
        return;
    }
    setPublishAsking(post.file);
}

void PostsController::publish(const Post& post)
{
    // The record of tasks taken out matters while the post is a draft, where taskCounts adds them
    // as done. Publishing ends that, so they are forgotten first.
    if (post.isDraft) m_tasks.forgetTakenOut(post.file);
    const auto found = site(post);
    // For these two systems publishing can mean another folder or file name, which an edit in
    // place can't do.
    if (found && (found->system == SiteSystem::jekyll || found->system == SiteSystem::hexo)) {
        move(post, *found, false);
        return;
    }
    const QString title = post.isDraft ? u"Publish"_s : u"Unpublish"_s;
    FileChange::Kind kind = change(post);
    setRefusal(std::nullopt);
    perform(title, post.file, std::move(kind));
}

FileChange::Kind PostsController::change(const Post& post) const
{
    const auto found = site(post);
    const SiteSystem system = found ? found->system : SiteSystem::hugo;
    // The day is fixed before the edit is built, so the edit uses the day on which publishing was
    // asked for, even if it runs after midnight.
    const QString day = today();
    const bool usesPublished = found && found->usesPublished;
    if (post.isDraft) {
        switch (system) {
            case SiteSystem::markdown:
                return edit(
                    [day](const QString& text) { return MarkdownBlog::publish(text, day); });
            case SiteSystem::eleventy:
                return edit([day](const QString& text) { return Eleventy::publish(text, day); });
            case SiteSystem::astro:
                // Reading through found is sound here: without a site the system falls back to
                // hugo, so the astro case implies that there is one. The same holds for the
                // unpublish case below.
                return edit([day, key = found->dateKey](const QString& text) {
                    return Astro::publish(text, day, key);
                });
            default:
                return FileChange::Publish{};
        }
    }
    switch (system) {
        case SiteSystem::markdown:
        case SiteSystem::eleventy:
            return edit([usesPublished](const QString& text) {
                return MarkdownBlog::unpublish(text, usesPublished);
            });
        case SiteSystem::astro:
            if (found->usesDraft) return FileChange::Unpublish{};
            // An edit that refuses whatever the text is. The reason then reaches the user the same
            // way as any other refused write, through perform.
            return edit([](const QString&) -> std::expected<QString, Refusal> {
                return std::unexpected(Refusal::notApplicable(
                    u"This collection has no drafts, so the next build publishes it anyway."_s));
            });
        default:
            return FileChange::Unpublish{};
    }
}

void PostsController::publishEndingFocus(const Post& post)
{
    m_tasks.forgetTakenOut(post.file);
    const auto found = site(post);
    // The move ends the focus itself when told to, so the edit below is not needed for these
    // systems.
    if (found && (found->system == SiteSystem::jekyll || found->system == SiteSystem::hexo)) {
        move(post, *found, true);
        return;
    }
    const SiteSystem system = found ? found->system : SiteSystem::hugo;
    const QString key = found ? found->dateKey : u"date"_s;
    const QString day = today();
    // Publishing and removing the focus mark are one edit, so a single write carries both and the
    // file isn't left published with its focus mark still in place. The lambda holds copies alone,
    // and needs nothing from the controller.
    auto publishing = [system, key, day](const QString& text) -> std::expected<QString, Refusal> {
        std::expected<QString, Refusal> published = [&] {
            switch (system) {
                case SiteSystem::astro:
                    return Astro::publish(text, day, key);
                case SiteSystem::eleventy:
                    return Eleventy::publish(text, day);
                case SiteSystem::markdown:
                    return MarkdownBlog::publish(text, day);
                default:
                    return FrontMatterEditor::publish(text);
            }
        }();
        if (!published) return published;
        // No value from removing leaves the published text as it is.
        if (auto removed = FileFocus::removing(*published)) return *removed;
        return published;
    };
    setRefusal(std::nullopt);
    QPointer<PostsController> self(this);
    // The kept focus ends after the write has succeeded. After a refusal the file still has its
    // mark, so the focus has to stay.
    perform(u"Publish"_s, post.file, edit(std::move(publishing)), [self, file = post.file] {
        if (self) self->m_tasks.endKeptFocus(file);
    });
}

void PostsController::move(const Post& post, const HugoSite& site, bool endingFocus)
{
    const QString title = post.isDraft ? u"Publish"_s : u"Unpublish"_s;
    const QString day = today();
    // The destination has three outcomes: an error when it lies outside the site, an empty value
    // when the post stays where it is, and a path when it must move. The error carries the place,
    // which goes into the message.
    const auto destination = PostsRules::moved(post, site, day);
    if (!destination) {
        setRefusal(PostRefusal{
            post.file, RefusalText{destination.error() + u" is outside the site, so the post "
                                                         u"can't be moved there."_s,
                                   std::nullopt,
                                   post.file,
                                   false,
                                   {}}});
        return;
    }
    // The post is already where it belongs, so its text is edited in place and no file moves.
    if (!*destination) {
        const bool draft = post.isDraft;
        auto inPlace = [draft, day,
                        endingFocus](const QString& text) -> std::expected<QString, Refusal> {
            if (!draft) return MarkdownBlog::unpublish(text, true);
            auto published = MarkdownBlog::publish(text, day);
            // A failed publish goes back as it is, and so does a good one when the focus stays;
            // the focus mark is looked for only after both tests.
            if (!published || !endingFocus) return published;
            if (auto removed = FileFocus::removing(*published)) return *removed;
            return published;
        };
        setRefusal(std::nullopt);
        QPointer<PostsController> self(this);
        perform(title, post.file, edit(std::move(inPlace)), [self, endingFocus, file = post.file] {
            if (self && endingFocus) self->m_tasks.endKeptFocus(file);
        });
        return;
    }
    setRefusal(std::nullopt);
    const auto root = m_library.url(post.file.root);
    if (!root) {
        setRefusal(PostRefusal{
            post.file, RefusalText{u"Couldn't read "_s + post.file.path.section(u'/', -1) + u'.',
                                   std::nullopt,
                                   post.file,
                                   false,
                                   {}}});
        return;
    }
    // The post and its assets are read on the pool; the write follows on this thread.
    const PostMove plan{post, site, **destination, root->toLocalFile(), day, endingFocus};
    QPointer<PostsController> self(this);
    const RootPath from = post.file;
    const RootPath to = **destination;
    OffThread::then(
        this, [plan] { return plan.plan(); },
        [self, title, from, to,
         endingFocus](std::expected<std::vector<FileChange>, RefusalText> changes) {
            if (!self) return;
            // A plan that fails stops here, before anything has been handed to the library.
            if (!changes) {
                self->setRefusal(PostRefusal{from, changes.error()});
                return;
            }
            // All the changes go in one call under one title, so one result covers the post and
            // its assets.
            OffThread::answered(
                self->m_library.performing(title, *changes), self.data(),
                [self, from, to, endingFocus](std::expected<qint64, WriteRefusal> result) {
                    if (!self) return;
                    if (result) {
                        // The focus is kept by file. If it isn't ending, it has to follow the post
                        // to its new path, or it would still point at the old one.
                        if (endingFocus)
                            self->m_tasks.endKeptFocus(from);
                        else
                            self->m_tasks.moveKeptFocus(from, to);
                        emit self->changed();
                        return;
                    }
                    if (auto text = self->refusalText(result.error()))
                        self->setRefusal(PostRefusal{from, *text});
                });
        });
}

// --- Undo ---

void PostsController::undo(const std::vector<Post>& visible, std::function<void()> undid,
                           std::function<void(const RootPath&, const RefusalText&)> elsewhere)
{
    // An earlier refusal is cleared first, so it can't be taken for the result of this undo.
    setRefusal(std::nullopt);
    QPointer<PostsController> self(this);
    OffThread::answered(m_library.undoLast(), this,
                        [self, visible, undid = std::move(undid),
                         elsewhere = std::move(elsewhere)](std::optional<WriteRefusal> refusal) {
                            if (!self) return;
                            // Here an empty result is the good case, the reverse of perform, where
                            // a value means success.
                            if (!refusal) {
                                if (undid) undid();
                                emit self->changed();
                                return;
                            }
                            const auto text = self->refusalText(*refusal);
                            const auto file = RefusalText::file(*refusal);
                            // A refusal with no text to show still gets a sign: a beep, where the
                            // system offers one.
                            if (!text) {
                                if (self->m_system.beep) self->m_system.beep();
                                return;
                            }
                            if (!file) {
                                // Nothing to show it beside: the panel shows it on its own.
                                if (elsewhere) elsewhere(RootPath{}, *text);
                                return;
                            }
                            // The refusal is shown beside its post if that post is on screen. For
                            // a file the user can't see here, elsewhere gets it along with the
                            // file.
                            for (const Post& post : visible)
                                if (samePath(post.file, *file)) {
                                    self->setRefusal(PostRefusal{*file, *text});
                                    return;
                                }
                            if (elsewhere) elsewhere(*file, *text);
                        });
}

// --- Tasks in posts ---

std::vector<IndexedItem> PostsController::tasks(const Post& post) const
{
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return {};
    // Today is a day in the calendar's zone, and the finishing time below is turned into the same
    // zone before the two are compared.
    const QDate today = m_clock.now().toTimeZone(m_calendar.timeZone).date();
    std::vector<IndexedItem> found;
    eachItem(*snapshot, post.file, [&](const IndexedItem& item) {
        if (!isTask(item)) return;
        // Done tasks stay listed for the rest of the day they were finished. One done at 23:30 is
        // still there at 23:50 and gone after midnight. Those with no known finishing time, or
        // already done before the first read, are left out.
        if (item.item.status == ItemStatus::done &&
            (item.doneBeforeFirstRead || item.squashed || !item.doneSince ||
             item.doneSince->toTimeZone(m_calendar.timeZone).date() != today))
            return;
        found.push_back(item);
    });
    return found;
}

int PostsController::openTasks(const Post& post) const
{
    const QDateTime now = m_clock.now();
    int open = 0;
    // Snoozed tasks don't count as open, so they don't make askToPublish ask.
    for (const IndexedItem& item : tasks(post))
        if (item.item.status == ItemStatus::open && !item.item.isSnoozed(now, m_calendar)) ++open;
    return open;
}

PostsController::Counts PostsController::taskCounts(const Post& post) const
{
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return {};
    const QDateTime now = m_clock.now();
    Counts counts;
    QSet<TaskListKey> present;
    eachItem(*snapshot, post.file, [&](const IndexedItem& item) {
        // Noted before the filter below, so an item that is snoozed or no longer a task still
        // counts as being in the file, and isn't mistaken for one taken out.
        present.insert(TaskListKey{post.file, item.item.anchor.text, item.item.anchor.heading});
        if (!isTask(item) || item.item.isSnoozed(now, m_calendar)) return;
        // Done tasks count here whatever day they were finished, unlike in tasks.
        ++counts.total;
        if (item.item.status == ItemStatus::done) ++counts.done;
    });
    // Tasks taken out of a draft still count as done, so progress doesn't drop when they leave the
    // file. With one open, one done and one snoozed task, the loop gives 1 of 2; one taken out
    // makes it 2 of 3.
    if (post.isDraft)
        for (const TaskListKey& key : m_tasks.takenOut())
            if (samePath(key.file, post.file) &&
                !present.contains(TaskListKey{post.file, key.text, key.heading})) {
                ++counts.done;
                ++counts.total;
            }
    return counts;
}

QStringList PostsController::sections(const RootPath& post) const
{
    const auto at = url(post);
    if (!at) return {};
    // Read straight from disk at the time of the call, not from the snapshot.
    QFile file(at->toLocalFile());
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(file.readAll());
    // Text that isn't valid UTF-8 gives no sections at all, rather than headings with replaced
    // characters.
    if (decoder.hasError()) return {};
    return NewTask::sections(text);
}

QFuture<std::optional<RefusalText>> PostsController::addTask(
    const QString& text, const RootPath& post, const NewTask::PostPlacement& placement)
{
    const std::optional<QString> line = NewTask::line(text, true);
    // Text that makes no task line writes nothing, and the future is ready at once with no
    // refusal, just as after a successful write.
    if (!line) return QtFuture::makeReadyFuture(std::optional<RefusalText>());
    auto adding =
        edit([line = *line, placement](const QString& current) -> std::expected<QString, Refusal> {
            // The section is looked for in the text the edit is given, not in the list the user
            // chose from, so one that has been renamed or removed since is refused.
            if (auto placed = NewTask::appending(line, current, placement)) return *placed;
            return std::unexpected(Refusal::notApplicable(u"No such section."_s));
        });
    return writeTask(FileChange(post, std::move(adding)), std::nullopt);
}

QFuture<std::optional<RefusalText>> PostsController::addErrorTask(const QString& text,
                                                                  const RootPath& target)
{
    const std::optional<QString> line = NewTask::line(text, true);
    if (!line) return QtFuture::makeReadyFuture(std::optional<RefusalText>());
    // A new file starts with the task line alone. If nothing can be placed in empty text, the line
    // with a line break serves instead.
    FileChange::Kind kind = FileChange::Create{
        NewTask::appending(*line, QString(), NewTask::Placement::top()).value_or(*line + u'\n')};
    // A file that is already there is edited, so that its text is kept and the line goes in at the
    // top.
    if (exists(target))
        kind = edit([line = *line](const QString& current) -> std::expected<QString, Refusal> {
            if (auto placed = NewTask::appending(line, current, NewTask::Placement::top()))
                return *placed;
            return std::unexpected(Refusal::notApplicable(u"Couldn't place it."_s));
        });
    // The message names just the last part of the path: for notes/errors.md it reads Couldn't add
    // it to errors.md.
    const RefusalText fallback{u"Couldn't add it to "_s + target.path.section(u'/', -1) + u'.',
                               std::nullopt,
                               target,
                               false,
                               {}};
    return writeTask(FileChange(target, std::move(kind)), fallback);
}

QFuture<std::optional<RefusalText>> PostsController::writeTask(FileChange change,
                                                               std::optional<RefusalText> fallback)
{
    // Shared because the promise can't be copied, and the callback has to keep it alive after this
    // method returns.
    auto answer = std::make_shared<QPromise<std::optional<RefusalText>>>();
    answer->start();
    QFuture<std::optional<RefusalText>> future = answer->future();
    QPointer<PostsController> self(this);
    OffThread::answered(m_library.performing(u"Add Task"_s, {std::move(change)}), this,
                        [self, answer, fallback](std::expected<qint64, WriteRefusal> result) {
                            std::optional<RefusalText> shown;
                            // The future finishes on each path through here. It holds a refusal if
                            // the write failed and the controller is still there to word it, with
                            // the fallback used when refusalText has nothing to say.
                            if (!result && self) {
                                shown = self->refusalText(result.error());
                                if (!shown) shown = fallback;
                            }
                            answer->addResult(shown);
                            answer->finish();
                        });
    return future;
}

std::optional<Post> PostsController::focusedPost(const RootPath& file) const
{
    const SiteList list = siteList();
    // Searches the sites in the current scope, while site goes through the whole list. The post is
    // returned as a copy, so it stays valid after the list is gone.
    for (const HugoSite* one : scopeOf(list.sites))
        for (const Post& post : one->posts)
            if (samePath(post.file, file)) return post;
    return std::nullopt;
}

}  // namespace quorlen
