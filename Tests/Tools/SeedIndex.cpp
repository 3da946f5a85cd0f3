// quorlen_seed_index DATA_FOLDER FOLDER...
//
// Makes the index in DATA_FOLDER watch the given folders and read them, keeps the first page
// beside it, then stops, as a first run of the app would have; the app started afterwards over
// that data folder shows their tasks at once. The accessibility dump (scripts/atspi-dump) seeds
// its home folder with it.
#include "Model/Calendar.h"
#include "Model/Clock.h"
#include "Model/Library.h"
#include "Model/ServiceEngine.h"
#include "Shell/FirstPageFiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTextStream>
#include <QUrl>

#include <functional>

using namespace quorlen;

namespace {

constexpr int kPatienceMs = 60000;

bool waitFor(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(kPatienceMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

int fail(const QString& message)
{
    QTextStream(stderr) << "quorlen_seed_index: " << message << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() < 2) {
        QTextStream(stderr) << "usage: quorlen_seed_index DATA_FOLDER FOLDER...\n";
        return 2;
    }
    Library library(LibraryPaths{arguments.front(), false}, Clock::system(),
                    ServiceEngine::factory(Clock::system()), Library::System{});
    library.start(IndexSettings({}, true, 30, {}, {}, "REFERENCE.md", true, {}, {}, {}, {}));
    if (!waitFor([&] { return !library.catchingUp(); })) return fail("the index did not open");
    QList<QUrl> folders;
    for (const QString& folder : arguments.mid(1)) folders << QUrl::fromLocalFile(folder);
    library.add(folders, false, std::nullopt);
    if (!waitFor([&] {
            const auto snapshot = library.snapshot();
            return snapshot && !snapshot->items().empty() && library.adding().isEmpty() &&
                   !library.catchingUp();
        }))
        return fail("the folders were not read");
    if (library.problem()) return fail(*library.problem());
    // The first page the app keeps beside the index for its next launch, from the lists a first
    // launch shows; the engine writes it before it stops.
    library.keepFirstPage(FirstPageFiles::of(*library.snapshot(), QDateTime::currentDateTime(),
                                             Calendar::current(), FirstPageFiles::screenRows));
    QFuture<void> stopped = library.stop();
    if (!waitFor([&] { return stopped.isFinished(); })) return fail("the index did not stop");
    return 0;
}
