#include "FakeEngine.h"

#include "Model/IndexSeed.h"
#include "Model/JsonSettingsFormat.h"
#include "Model/Library.h"
#include "Model/Preferences.h"
#include "Model/ServiceEngine.h"
#include "Store/Store.h"

#include "Support/FixedClock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace quorlen;
using namespace quorlen::support;

namespace {

const QDateTime kNow(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);

void write(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// What the index holds of its one watched folder: each folder's row and each file's stamp, by
// path.
struct Held {
    QHash<QString, SqlValues> folders;
    QHash<QString, FileStamp> stamps;
};

Held held(const LibraryPaths& paths, const Clock& clock)
{
    Held out;
    auto store = Store::open(paths.index(), clock);
    EXPECT_TRUE(store.has_value());
    if (!store) return out;
    for (const GrantRecord& grant : (*store)->grants().value_or(std::vector<GrantRecord>())) {
        const auto folders =
            (*store)->folderRows(grant.rootID).value_or(QHash<QString, SqlValues>());
        for (auto it = folders.begin(); it != folders.end(); ++it)
            out.folders.insert(it.key(), it.value());
        const auto stamps =
            (*store)->fileStamps(grant.rootID).value_or(QHash<QString, FileStamp>());
        for (auto it = stamps.begin(); it != stamps.end(); ++it)
            out.stamps.insert(it.key(), it.value());
    }
    return out;
}

// The paths in order, as one text a failure can show.
template <class Value>
std::string sortedKeys(const QHash<QString, Value>& hash)
{
    QStringList keys = hash.keys();
    std::sort(keys.begin(), keys.end());
    return keys.join(u", ").toStdString();
}

}  // namespace

// A folder seeded ahead of the app is what the app's own first run would have left: its launch
// over it finds no folder gone and no file to read again, so it takes the first snapshot's rows
// for every file instead of reading every row again. Both with no settings file (a first run)
// and with one that changes the ignores.
TEST(IndexSeed, TheAppsLaunchAfterTheSeedingFindsEveryFolderAndStampAsStored)
{
    struct Case {
        QByteArray settingsFile;  // none: no file
        std::string seeded;       // the files the seeding reads
    };
    const Case cases[] = {
        {QByteArray(), "ship/TODO.md"},
        {R"({"globalIgnores": ["node_modules"]})", "notes/.drafts/idea.md, ship/TODO.md"},
    };
    for (const auto& [settingsFile, seededFiles] : cases) {
        SCOPED_TRACE(settingsFile.isEmpty() ? "no settings file" : settingsFile.constData());
        QTemporaryDir data;
        QTemporaryDir config;
        QTemporaryDir watched;
        FixedClock clock(kNow);
        const QString folder = QDir(watched.path()).canonicalPath();
        write(folder + "/ship/TODO.md", "- [ ] ship the build #p0\n- [ ] write the notes\n");
        write(folder + "/ship/.git/HEAD", "ref: refs/heads/main\n");
        write(folder + "/ship/.git/refs/heads/main", "0000000000000000000000000000000000000000\n");
        write(folder + "/notes/.drafts/idea.md", "- [ ] try a darker theme\n");
        write(folder + "/web/node_modules/pkg/TODO.md", "- [ ] not ours\n");
        const QString settingsPath = config.filePath("settings.json");
        if (!settingsFile.isEmpty()) write(settingsPath, settingsFile);
        const LibraryPaths paths{data.path(), false};

        const auto seeded = IndexSeed::run(paths, IndexSeed::settings(settingsPath),
                                           {QUrl::fromLocalFile(folder)}, clock, Calendar());
        ASSERT_TRUE(seeded.has_value()) << seeded.error().toStdString();
        const Held before = held(paths, clock);
        EXPECT_EQ(sortedKeys(before.stamps), seededFiles);

        {
            // The launch as the app makes it: the engine's settings from its settings file.
            const Preferences preferences(
                std::unique_ptr<QSettings>(JsonSettingsFormat::open(settingsPath)),
                Preferences::System{});
            Library library(paths, clock, ServiceEngine::factory(clock), Library::System{});
            library.start(preferences.indexSettings());
            settle([&] { return library.snapshot() != nullptr && !library.catchingUp(); }, 20000);
            ASSERT_TRUE(library.snapshot());
            EXPECT_FALSE(library.problem().has_value());
            await(library.stop(), 10000);
        }
        const Held after = held(paths, clock);
        EXPECT_EQ(sortedKeys(after.folders), sortedKeys(before.folders));
        EXPECT_EQ(sortedKeys(after.stamps), sortedKeys(before.stamps));
        EXPECT_TRUE(after.folders == before.folders);
        EXPECT_TRUE(after.stamps == before.stamps);
    }
}
