/*
 * Runs site previews and decides which command, folder and page each one uses. startPreview and
 * preview both go through starting, which may hold the start back to ask whether a preview config
 * found in the site should be used; answerPreviewConfig stores the reply and then runs the held
 * start. serve does the actual start. The server's state is looked up by the folder of the site's
 * buildRef, whereas stored commands are kept by the site's ref, so the two keys must not be mixed.
 * Pages open from the server's callback, once its address is known.
 */
#include "Posts/PostsController.h"

#include "Model/Preferences.h"
#include "Sites/HugoServer.h"
#include "Snapshot/IndexSnapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

QString readText(const QString& path)
{
    // A file that can't be opened reads as empty text.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QStringDecoder(QStringDecoder::Utf8).decode(file.readAll());
}

// A mount source is there when it is a folder with something in it, or a file.
bool mounted(const QString& source, const QString& siteFolder)
{
    // Relative sources count from the site's folder, even for a config found in tools/: there, a
    // source of content still means the site's own content folder.
    const QString path = QDir::isAbsolutePath(source) ? source : siteFolder + u'/' + source;
    const QFileInfo info(path);
    // Hidden entries count, so a folder holding just a dot file is not empty. A path that doesn't
    // exist is neither folder nor file, and fails below.
    if (info.isDir())
        return !QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    return info.isFile();
}

}  // namespace

QString PostsController::defaultPreviewCommand(const HugoSite& site, const QString& folder,
                                               const std::optional<QString>& shared)
{
    return PostsRules::defaultPreviewCommand(site, QFileInfo::exists(folder + u"/Gemfile"_s),
                                             shared);
}

QString PostsController::previewCommand(const HugoSite& site) const
{
    const auto stored = m_preferences.previewCommands();
    // A command stored for the site wins over the default, which depends on a Gemfile in the build
    // folder and on the shared setting.
    if (const auto found = stored.constFind(site.ref); found != stored.constEnd()) return *found;
    return defaultPreviewCommand(site, m_library.folder(site.buildRef()),
                                 m_preferences.sharedHugoPreview());
}

bool PostsController::isPreviewing(const HugoSite& site) const
{
    // A folder with no known server has no state, which equals neither value and so reads as not
    // previewing.
    const auto state = m_preview.state(m_library.folder(site.buildRef()));
    return state == PreviewServer::State::running || state == PreviewServer::State::starting;
}

void PostsController::serve(const HugoSite& site, std::function<void(const QUrl&)> then)
{
    // The base path is the path part of the site's base URL: one ending in /blog/ gives /blog/. A
    // site without a base URL, or with one that has no path, is served from /.
    const QString basePath =
        site.baseURL ? site.baseURL->path(QUrl::FullyDecoded) : QString(u"/"_s);
    m_preview.start(m_library.folder(site.buildRef()), site.name, previewCommand(site),
                    basePath.isEmpty() ? u"/"_s : basePath, std::move(then));
}

void PostsController::starting(const HugoSite& site, bool asks, std::function<void()> start)
{
    // A folder whose server already has a state is not asked about again, and neither is a caller
    // that passes asks as false.
    if (!asks || m_preview.state(m_library.folder(site.buildRef()))) {
        start();
        return;
    }
    if (const auto config = previewConfig(site)) {
        // The start waits in m_afterAsking until answerPreviewConfig takes it. The signal lets the
        // interface show the question.
        m_previewAsking = PreviewAsking{site.ref, *config};
        m_afterAsking = std::move(start);
        emit changed();
        return;
    }
    start();
}

std::optional<QString> PostsController::previewConfig(const HugoSite& site) const
{
    if (site.system != SiteSystem::hugo) return std::nullopt;
    // A site with its own command has already chosen, and a folder asked about once is not asked
    // about again, whatever the reply was.
    if (m_preferences.previewCommands().contains(site.ref)) return std::nullopt;
    const QString folder = m_library.folder(site.ref);
    if (m_preferences.previewConfigsAsked().contains(folder)) return std::nullopt;
    if (!site.configFile || site.configFile->endsWith(u'/')) return std::nullopt;
    // The site's own folder is searched before tools/, and names are sorted so that the same
    // config is found each time. The result keeps its prefix, so it stays relative to the site's
    // folder.
    for (const QString& prefix : {QString(), u"tools/"_s}) {
        QStringList names = QDir(folder + u'/' + prefix).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        for (const QString& name : names) {
            if (!HugoServer::isPreviewConfig(name)) continue;
            if (name.endsWith(u".toml"_s)) {
                const QStringList sources =
                    HugoServer::mountSources(readText(folder + u'/' + prefix + name));
                // A config whose mounts are missing or empty is passed over and the search goes
                // on. One that lists no sources is accepted, since all_of holds for an empty list.
                // Names that don't end in .toml skip this test.
                if (!std::ranges::all_of(
                        sources, [&](const QString& source) { return mounted(source, folder); }))
                    continue;
            }
            return prefix + name;
        }
    }
    return std::nullopt;
}

void PostsController::answerPreviewConfig(bool use, const HugoSite& site)
{
    // A reply for a site other than the one asked about is ignored, and the question stays open.
    if (!m_previewAsking || m_previewAsking->site != site.ref) return;
    if (use && site.configFile) {
        auto commands = m_preferences.previewCommands();
        // The names are the user's files: quoted, so that the command runs them as names only.
        commands.insert(
            site.ref, PostsRules::previewConfigCommand(*site.configFile, m_previewAsking->config));
        // Stored before the held start runs, because serve then reads the command through
        // previewCommand.
        m_preferences.setPreviewCommands(commands);
    }
    // Recorded for a no as well, so that reply also settles the question.
    QStringList asked = m_preferences.previewConfigsAsked();
    asked << m_library.folder(site.ref);
    m_preferences.setPreviewConfigsAsked(asked);
    m_previewAsking.reset();
    // The question and the held start are both cleared before the signal, so listeners no longer
    // see the question, and the start can't run twice.
    auto after = std::exchange(m_afterAsking, {});
    emit changed();
    if (after) after();
}

void PostsController::startPreview(const HugoSite& site, bool asks, const QString& pagePath)
{
    const auto opening = m_preferences.previewOpening();
    QPointer<PostsController> self(this);
    const RootPath ref = site.ref;
    starting(site, asks, [self, ref, opening, pagePath] {
        if (!self) return;
        // The start may have waited for the user's reply, so the site is looked up afresh by its
        // ref. If it has gone meanwhile, nothing starts.
        const auto now = [&]() -> std::optional<HugoSite> {
            for (const HugoSite& one : self->sites())
                if (one.ref == ref) return one;
            return std::nullopt;
        }();
        if (!now) return;
        // With opening set to never, the server starts without a callback. A page path overrides
        // that: a particular page was asked for, so it opens, and in front.
        if (opening == Preferences::PreviewOpening::never && pagePath.isEmpty()) {
            self->serve(*now, {});
            return;
        }
        const bool front = opening == Preferences::PreviewOpening::front || !pagePath.isEmpty();
        self->serve(*now, [self, baseURL = now->baseURL, pagePath, front](const QUrl& server) {
            if (self && self->m_system.openURL)
                self->m_system.openURL(HugoServer::pageURL(server, baseURL, pagePath), front);
        });
    });
}

void PostsController::preview(const Post& post, const HugoSite& site)
{
    setRefusal(std::nullopt);
    QPointer<PostsController> self(this);
    // Unlike startPreview, this keeps a copy of the site as it was when the preview was asked for,
    // and opens the page in front whatever the opening preference says.
    const HugoSite target = site;
    const QString pagePath = post.pagePath;
    starting(site, true, [self, target, pagePath] {
        if (!self) return;
        self->serve(target, [self, baseURL = target.baseURL, pagePath](const QUrl& server) {
            if (self && self->m_system.openURL)
                self->m_system.openURL(HugoServer::pageURL(server, baseURL, pagePath), true);
        });
    });
}

void PostsController::openReportPage(const HugoSite& site, const HugoReport::Page& page)
{
    // The path comes from the tool's output: one that climbs out of the site is not opened.
    const QString inside = QDir::cleanPath(page.path);
    if (inside.isEmpty() || QDir::isAbsolutePath(inside) || inside == u".."_s ||
        inside.startsWith(u"../"_s))
        return;
    const RootPath& folder = site.buildRef();
    // The page counts from the build folder: with docs as that folder, content/a.md becomes
    // docs/content/a.md.
    const RootPath file{folder.root, folder.path.isEmpty() ? inside : folder.path + u'/' + inside};
    // Opening at the line is preferred; the file alone is the fallback when no openLine is set.
    if (m_system.openLine)
        m_system.openLine(file, int(page.line));
    else if (m_system.openFile)
        m_system.openFile(file);
}

bool PostsController::ownPreviewCommand(const HugoSite& site) const
{
    return m_preferences.previewCommands().contains(site.ref);
}

QString PostsController::previewKey(const HugoSite& site) const
{
    return m_library.folder(site.buildRef());
}

bool PostsController::takeDetailsOpening(const HugoSite& site)
{
    return m_preview.takeDetailsOpening(m_library.folder(site.buildRef()));
}

std::optional<HugoSite> PostsController::previewSite(const std::optional<RootPath>& project) const
{
    if (!project) return std::nullopt;
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return std::nullopt;
    // A site that is the project itself comes first, provided it isn't nested in another.
    for (const HugoSite& site : snapshot->sites())
        if (site.system != SiteSystem::markdown && site.ref == *project && !site.nestedIn)
            return site;
    std::optional<HugoSite> nested;
    int count = 0;
    for (const HugoSite& site : snapshot->sites())
        if (site.system != SiteSystem::markdown && site.nestedIn && *site.nestedIn == *project) {
            nested = site;
            ++count;
        }
    // Nested sites count when there is exactly one. With two or more there is no telling which is
    // meant, so none is returned.
    return count == 1 ? nested : std::nullopt;
}

}  // namespace quorlen
