// quorlen_seed_index DATA_FOLDER FOLDER...
//
// Makes the index in DATA_FOLDER watch the given folders and read them, keeps the first page
// beside it, then stops, as a first run of the app would have; the app started afterwards over
// that data folder shows their tasks at once and finds nothing to read again. The engine's
// settings are those the app reads from its settings file in the same environment (its
// defaults when there is none), so run it with the home folder the app will have. The
// accessibility dump (scripts/atspi-dump) and the interface bench seed their home folders
// with it.
#include "Model/Calendar.h"
#include "Model/Clock.h"
#include "Model/IndexSeed.h"
#include "Model/Preferences.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QUrl>

using namespace quorlen;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quorlen"));
    QCoreApplication::setApplicationName(QStringLiteral("Quorlen"));
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() < 2) {
        QTextStream(stderr) << "usage: quorlen_seed_index DATA_FOLDER FOLDER...\n";
        return 2;
    }
    QList<QUrl> folders;
    for (const QString& folder : arguments.mid(1)) folders << QUrl::fromLocalFile(folder);
    const auto seeded = IndexSeed::run(LibraryPaths{arguments.front(), false},
                                       IndexSeed::settings(Preferences::defaultPath()), folders,
                                       Clock::system(), Calendar::current());
    if (!seeded) {
        QTextStream(stderr) << "quorlen_seed_index: " << seeded.error() << '\n';
        return 1;
    }
    return 0;
}
