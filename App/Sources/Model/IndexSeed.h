#pragma once

#include "Model/Calendar.h"
#include "Model/Clock.h"
#include "Model/LibraryPaths.h"
#include "Store/IndexSettings.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <expected>

namespace quorlen {

// An index made ahead of the app, as its first run over some folders would have left it: the
// app started afterwards over the same data folder shows their tasks at once, and its launch
// finds nothing to read again. The seeding tool and the tests that start over a seeded folder
// use it.
struct IndexSeed {
    // The engine's settings the app starts with over the settings file at `path`: its defaults
    // when there is no file, as on a first run. An index read with any other settings (fewer
    // ignores, say) holds rows the app's first walk takes for gone.
    static IndexSettings settings(const QString& path);

    // Makes the index in `paths` watch `folders` and read them with `settings`, keeps the first
    // page beside it, and stops. Runs the event loop until each step is over, for at most
    // `patienceMs` milliseconds a step: for a program that has nothing else to do meanwhile.
    // Fails with what went wrong.
    static std::expected<void, QString> run(const LibraryPaths& paths,
                                            const IndexSettings& settings,
                                            const QList<QUrl>& folders, const Clock& clock,
                                            const Calendar& calendar, int patienceMs = 60000);
};

}  // namespace quorlen
