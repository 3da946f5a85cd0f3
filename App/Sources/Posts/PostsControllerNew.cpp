/*
 * Creates new posts: works out where a post goes and what it says, then has the library write it.
 * createPost first asks the preview for hugo's path, runs hugo when there is one and otherwise
 * drafts from an archetype; createBlogPost composes its text without hugo. Both refuse while the
 * library is catching up, read the user's files off the calling thread, and meet in createFile,
 * which does the writing. Callbacks hold the controller by QPointer, as it may be gone when they
 * run. The form learns the outcome from a future, where no error means success.
 */
#include "Posts/PostsController.h"

#include "Model/Disk.h"
#include "Model/OffThread.h"
#include "Model/Preferences.h"
#include "Posts/BlogPostFile.h"
#include "Posts/NewPostPath.h"

#include <QPointer>
#include <QPromise>
#include <QThreadPool>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

using Answer = std::function<void(std::optional<HugoError>)>;

const QString& catchingUpLine()
{
    static const QString line =
        u"Quorlen is still catching up on your folders. Try again in a moment."_s;
    return line;
}

// The runs of `hugo new`, each of which may wait for hugo a long while: kept off the shared
// pool, so the interface's own reads never queue behind them.
QThreadPool& hugoRuns()
{
    static QThreadPool pool;
    return pool;
}

std::optional<QString> readText(const QString& path)
{
    // An empty path stands for no file, as when a site has no posts yet. It gives nothing, which
    // callers can tell apart from a file that is empty.
    if (path.isEmpty()) return std::nullopt;
    return Disk::readText(path);
}

// The future a new post's form waits on, and the one call that answers it.
std::pair<QFuture<std::optional<HugoError>>, Answer> promised()
{
    // QPromise can be moved but not copied, while std::function needs a callable it can copy, so
    // the promise sits behind a shared pointer. Call the answer once: it finishes the future. If
    // the last copy is dropped uncalled, the promise's destructor cancels the future instead.
    auto promise = std::make_shared<QPromise<std::optional<HugoError>>>();
    promise->start();
    QFuture<std::optional<HugoError>> future = promise->future();
    return {future, [promise](std::optional<HugoError> error) {
                promise->addResult(std::move(error));
                promise->finish();
            }};
}

}  // namespace

void PostsController::setComposing(std::optional<RootPath> site)
{
    // Setting the value it already has sends no signal, so listeners don't redraw for nothing.
    if (m_composing == site) return;
    m_composing = std::move(site);
    emit changed();
}

std::vector<HugoNewPost::Section> PostsController::sections(const HugoSite& site)
{
    return NewPostPath::sections(site);
}

HugoNewPost::Layout PostsController::layout(const HugoSite& site) const
{
    return NewPostPath::layout(site, m_preferences.newPostLayouts());
}

QString PostsController::onDisk(const QString& sitePath, const HugoSite& site) const
{
    return m_library.folder(site.ref) + u'/' + sitePath;
}

RootPath PostsController::blogPostFile(const QString& title, const HugoSite& site) const
{
    return BlogPostFile::of(title, site, today());
}

QString PostsController::draftStamp() const
{
    // The instant moves into the calendar's zone before it is formatted, so the day can differ
    // from the UTC one: 22:30 UTC on 4 May, in a zone two hours ahead, ends in 05-05 00:30:00.
    return m_clock.now().toTimeZone(m_calendar.timeZone).toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

QFuture<std::optional<HugoError>> PostsController::createPost(const QString& title,
                                                              const QString& section, bool bundle,
                                                              const HugoSite& site)
{
    auto [future, answer] = promised();
    const QString content = NewPostPath::contentPath(title, section, bundle);
    const QString sitePath = NewPostPath::sitePath(site, content);
    const RootPath file = NewPostPath::file(site, sitePath);
    // Answering before returning hands the form a future that is already finished, so it takes the
    // same path as for a later failure.
    if (m_library.catchingUp()) {
        answer(HugoError{catchingUpLine()});
        return future;
    }
    const QString folder = m_library.folder(site.ref);
    std::shared_ptr<PreviewLog> log;
    // With no path for a log, log stays null, and the uses below have to allow for that.
    if (const QString path = m_preview.logPath(site.name); !path.isEmpty()) {
        log = std::make_shared<PreviewLog>(path, m_clock);
        log->begin(u"New post "_s + content, folder);
    }
    // What the draft written here needs, gathered now: the site may change meanwhile.
    QStringList archetypes;
    // The order of the candidates is kept, because the first readable one wins when the draft is
    // written.
    for (const QString& candidate : HugoNewPost::archetypeCandidates(section))
        archetypes << folder + u'/' + candidate;
    const std::optional<QUrl> newest =
        site.posts.empty() ? std::nullopt : url(site.posts.front().file);
    const QString newestPath = newest ? newest->toLocalFile() : QString();

    QPointer<PostsController> self(this);
    m_preview.hugoPATH(
        log, [self, title, content, sitePath, file, folder, log, archetypes, newestPath,
              name = site.name, answer = answer](std::optional<QString> path) {
            if (!self) return;
            // No path means there is no hugo to run: the draft is written from the archetype and
            // the newest post's format instead.
            if (!path) {
                if (log) log->note(u"Writing the draft without hugo."_s);
                // The clock and the zone are copied here, so the work on the pool needs nothing
                // from the controller.
                const QDateTime now = self->m_clock.now();
                const QTimeZone zone = self->m_calendar.timeZone;
                OffThread::then(
                    self.data(),
                    [title, archetypes, newestPath, now, zone] {
                        std::optional<QString> archetype;
                        // The assignment inside the condition is meant: the loop stops at the
                        // first candidate that can be read. With three candidates and just the
                        // second readable, the third is not tried. With none, archetype stays
                        // empty and is passed on that way.
                        for (const QString& candidate : archetypes)
                            if ((archetype = readText(candidate))) break;
                        const auto format = HugoNewPost::format(archetype, readText(newestPath));
                        return HugoNewPost::draft(title, now, zone, format, archetype);
                    },
                    [self, file, sitePath, answer](QString text) {
                        if (self) self->createFile(file, text, sitePath, answer);
                    });
                return;
            }
            // The request carries copies of all it needs, so the run doesn't reach back into the
            // controller from its own thread. Version, date and patience are read now, once hugo's
            // path is known, not when the form was sent.
            const HugoNew::Request request{.path = *path,
                                           .folder = folder,
                                           .site = name,
                                           .contentPath = content,
                                           .version = self->m_preview.version(),
                                           .log = log,
                                           .date = self->m_clock.now(),
                                           .patience = self->m_hugoPatience};
            OffThread::then(
                self.data(), [request] { return HugoNew::run(request); },
                [self, title, file, sitePath, answer](std::expected<QString, HugoError> made) {
                    if (!self) return;
                    if (!made) {
                        answer(std::move(made.error()));
                        return;
                    }
                    // The run hands back text, which is fitted to the title and then written by
                    // the library like any other new post.
                    self->createFile(file, HugoNewPost::adjusted(*made, title), sitePath, answer);
                },
                &hugoRuns());
        });
    return future;
}

QFuture<std::optional<HugoError>> PostsController::createBlogPost(const QString& title,
                                                                  const HugoSite& site)
{
    auto [future, answer] = promised();
    if (m_library.catchingUp()) {
        answer(HugoError{catchingUpLine()});
        return future;
    }
    const RootPath file = blogPostFile(title, site);
    const std::optional<QUrl> newest =
        site.posts.empty() ? std::nullopt : url(site.posts.front().file);
    const QString newestPath = newest ? newest->toLocalFile() : QString();
    // Other systems leave the scaffold path empty, which readText turns into no scaffold.
    const QString scaffold = site.system == SiteSystem::hexo
                                 ? m_library.folder(site.ref) + u"/scaffolds/draft.md"_s
                                 : QString();
    QPointer<PostsController> self(this);
    // Day and time are taken as the lambda is made, on this thread, so a slow read can't shift the
    // post's date.
    OffThread::then(
        this,
        [title, site, newestPath, scaffold, day = today(), time = draftStamp()] {
            return BlogPostFile::text(title, site, readText(newestPath), readText(scaffold), day,
                                      time);
        },
        [self, file, answer = answer](QString text) {
            if (self) self->createFile(file, text, file.path, answer);
        });
    return future;
}

void PostsController::createFile(const RootPath& file, const QString& text, const QString& shown,
                                 std::function<void(std::optional<HugoError>)> answer)
{
    QPointer<PostsController> self(this);
    OffThread::answered(
        m_library.performing(u"New Post"_s, {FileChange(file, FileChange::Create{text})}), this,
        [self, file, shown,
         answer = std::move(answer)](std::expected<qint64, WriteRefusal> result) {
            if (!self) return;
            if (result) {
                // The form is closed before the new file is opened, and the answer comes last,
                // when both are done.
                self->setComposing(std::nullopt);
                self->openFile(file);
                answer(std::nullopt);
                return;
            }
            // A refusal may have no text or an empty message. The form still needs something to
            // show, so it then names the path given in shown.
            const std::optional<RefusalText> refused = self->refusalText(result.error());
            answer(HugoError{refused && !refused->message.isEmpty()
                                 ? refused->message
                                 : u"Couldn't create "_s + shown + u"."_s});
        });
}

}  // namespace quorlen
