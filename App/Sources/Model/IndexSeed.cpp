/*
 * Builds an index by taking a `Library` through start, adding the folders, keeping the first page
 * and stop, in that order. The library goes on with its work on this thread's event loop, so each
 * step is waited for by running that loop rather than by blocking. Every wait gets the full
 * patience anew, and a step that outlasts it ends the run with its own message.
 */
#include "Model/IndexSeed.h"

#include "Model/JsonSettingsFormat.h"
#include "Model/Library.h"
#include "Model/Preferences.h"
#include "Model/ServiceEngine.h"
#include "Shell/FirstPageFiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

bool waitFor(const std::function<bool()>& done, int patienceMs)
{
    QDeadlineTimer deadline(patienceMs);
    // The condition is tested before the deadline, so a step that is already over succeeds even
    // with a patience of 0.
    while (!done()) {
        if (deadline.hasExpired()) return false;
        // The limit of 50 ms brings the condition and the deadline back into view even while
        // events keep coming.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

}  // namespace

IndexSettings IndexSeed::settings(const QString& path)
{
    // The same reading of the same file as the app's own store of settings makes.
    const Preferences preferences(std::unique_ptr<QSettings>(JsonSettingsFormat::open(path)),
                                  Preferences::System{});
    return preferences.indexSettings();
}

std::expected<void, QString> IndexSeed::run(const LibraryPaths& paths,
                                            const IndexSettings& settings,
                                            const QList<QUrl>& folders, const Clock& clock,
                                            const Calendar& calendar, int patienceMs)
{
    Library library(paths, clock, ServiceEngine::factory(clock), Library::System{});
    library.start(settings);
    if (!waitFor([&] { return !library.catchingUp(); }, patienceMs))
        return std::unexpected(u"the index did not open"_s);
    library.add(folders, false, std::nullopt);
    if (!waitFor(
            [&] {
                const auto snapshot = library.snapshot();
                return snapshot && !snapshot->items().empty() && library.adding().isEmpty() &&
                       !library.catchingUp();
            },
            patienceMs)) {
        (void)waitFor([stopped = library.stop()] { return stopped.isFinished(); }, patienceMs);
        return std::unexpected(u"the folders were not read"_s);
    }
    // Taken before the stop but returned only after it, so a run that met a problem still closes
    // its folders.
    std::optional<QString> problem = library.problem();
    // The first page the app keeps beside the index for its next launch, from the lists a first
    // launch shows; the engine writes it before it stops.
    if (!problem)
        library.keepFirstPage(FirstPageFiles::of(*library.snapshot(), clock.now(), calendar,
                                                 FirstPageFiles::screenRows));
    QFuture<void> stopped = library.stop();
    if (!waitFor([&] { return stopped.isFinished(); }, patienceMs))
        return std::unexpected(u"the index did not stop"_s);
    if (problem) return std::unexpected(*problem);
    return {};
}

}  // namespace quorlen
