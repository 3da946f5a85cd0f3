#include "Model/JsonSettingsFormat.h"
#include "Model/Preferences.h"
#include "Model/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace quorlen;
using Finding = SettingsFile::Finding;

namespace {

const QDateTime kNow = QDateTime(QDate(2025, 3, 10), QTime(9, 0, 5));

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The settings store over the prepared file changes a setting and is gone, as a launch and a
// quit would leave it.
void changeASetting(const SettingsFile& file)
{
    Preferences preferences(std::unique_ptr<QSettings>(JsonSettingsFormat::open(file.path())), {});
    preferences.setStaleDays(9);
}

// Each case has a folder of its own: the settings store keeps parsed files per path for the
// whole process.
struct Place {
    QTemporaryDir dir;
    QString path() const { return dir.filePath("config/settings.json"); }
    Place() { QDir().mkpath(dir.filePath("config")); }
};

struct ContentCase {
    const char* name;
    std::optional<QByteArray> bytes;  // none: no file yet
    Finding finding;
};

class SettingsContents : public ::testing::TestWithParam<ContentCase> {};

// A file that is not a JSON object is kept beside itself before the store's first save, so the
// user's bytes are still on disk after a launch and a quit.
TEST_P(SettingsContents, AreUsedOrKeptAsideBeforeAnythingIsWritten)
{
    const ContentCase& c = GetParam();
    Place place;
    if (c.bytes) put(place.path(), *c.bytes);
    const SettingsFile file = SettingsFile::prepare(place.path(), kNow);
    EXPECT_EQ(file.finding(), c.finding);
    EXPECT_EQ(file.path(), place.path()) << "the store uses the file itself";

    const QString kept = place.dir.filePath("config/settings-unreadable-20250310-090005.json");
    if (c.finding == Finding::keptAside) {
        EXPECT_EQ(file.keptAs(), kept);
        EXPECT_EQ(bytesOf(kept), *c.bytes);
        ASSERT_TRUE(file.notice());
        EXPECT_EQ(file.notice()->text,
                  "Your settings file couldn't be read, so Quorlen started with its default "
                  "settings.");
        EXPECT_EQ(file.notice()->advice,
                  "The file is kept beside it as settings-unreadable-20250310-090005.json.");
    } else {
        EXPECT_FALSE(QFile::exists(kept));
        EXPECT_FALSE(file.notice().has_value());
    }
    changeASetting(file);
    EXPECT_EQ(QJsonDocument::fromJson(bytesOf(place.path())).object().value("staleDays").toInt(),
              9);
    if (c.finding == Finding::keptAside) {
        EXPECT_EQ(bytesOf(kept), *c.bytes);
    }
    EXPECT_EQ(QDir(place.dir.filePath("config")).entryList(QDir::Files | QDir::Hidden).size(),
              c.finding == Finding::keptAside ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsContents,
    ::testing::Values(
        ContentCase{"no file", std::nullopt, Finding::usable},
        ContentCase{"empty", QByteArray(), Finding::usable},
        ContentCase{"white space", QByteArray(" \n"), Finding::usable},
        ContentCase{"an object", QByteArray(R"({"staleDays": 3})"), Finding::usable},
        ContentCase{"cut off", QByteArray(R"({"staleDays": 3, "snoo)"), Finding::keptAside},
        ContentCase{"not JSON", QByteArray("staleDays = 3\n"), Finding::keptAside},
        ContentCase{"an array", QByteArray(R"([{"staleDays": 3}])"), Finding::keptAside},
        ContentCase{"a number", QByteArray("42"), Finding::keptAside}),
    [](const ::testing::TestParamInfo<ContentCase>& each) {
        QString name = QString::fromUtf8(each.param.name);
        name.replace(' ', '_');
        return name.toStdString();
    });

TEST(SettingsFile, TwoKeptCopiesInOneSecondGetNamesOfTheirOwn)
{
    Place place;
    put(place.path(), "first");
    const SettingsFile first = SettingsFile::prepare(place.path(), kNow);
    put(place.path(), "second");
    const SettingsFile second = SettingsFile::prepare(place.path(), kNow);
    ASSERT_TRUE(first.keptAs() && second.keptAs());
    EXPECT_NE(*first.keptAs(), *second.keptAs());
    EXPECT_EQ(QFileInfo(*second.keptAs()).fileName(), "settings-unreadable-20250310-090005-2.json");
    EXPECT_EQ(bytesOf(*first.keptAs()), "first");
    EXPECT_EQ(bytesOf(*second.keptAs()), "second");
}

struct Thing {
    const char* name;
    std::function<void(const QString& path, const QTemporaryDir& dir)> make;
    bool link;
};

class SettingsThings : public ::testing::TestWithParam<Thing> {};

// What the path holds is not a regular file: it stays exactly what it was, and the settings
// live in a scratch copy for the session.
TEST_P(SettingsThings, AreNeverReplacedByAPlainFile)
{
    const Thing& c = GetParam();
    Place place;
    c.make(place.path(), place.dir);
    struct stat before {};
    ASSERT_EQ(::lstat(QFile::encodeName(place.path()).constData(), &before), 0);
    const QString target = QFileInfo(place.path()).symLinkTarget();

    const SettingsFile file = SettingsFile::prepare(place.path(), kNow);
    EXPECT_EQ(file.finding(), Finding::notAFile);
    EXPECT_NE(file.path(), place.path());
    ASSERT_TRUE(file.notice());
    EXPECT_TRUE(file.notice()->text.endsWith(c.link ? " is a link to something that isn't a file."
                                                    : " isn't a file."))
        << file.notice()->text.toStdString();
    EXPECT_EQ(file.notice()->advice,
              "Quorlen leaves it as it is and uses its default settings. "
              "Settings you change now last until Quorlen quits.");
    changeASetting(file);

    struct stat after {};
    ASSERT_EQ(::lstat(QFile::encodeName(place.path()).constData(), &after), 0);
    EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(QFileInfo(place.path()).symLinkTarget(), target);
    EXPECT_EQ(QDir(place.dir.filePath("config"))
                  .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs |
                             QDir::NoDotAndDotDot)
                  .size(),
              1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsThings,
    // A link to a device is the pipe case: a test that points at a real device could replace
    // it for the whole machine if the guard ever broke.
    ::testing::Values(Thing{"link_to_a_folder",
                            [](const QString& path, const QTemporaryDir& dir) {
                                QDir().mkpath(dir.filePath("elsewhere"));
                                ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), path));
                            },
                            true},
                      Thing{"link_to_nothing",
                            [](const QString& path, const QTemporaryDir& dir) {
                                ASSERT_TRUE(QFile::link(dir.filePath("gone/settings.json"), path));
                            },
                            true},
                      Thing{"link_to_a_pipe",
                            [](const QString& path, const QTemporaryDir& dir) {
                                const QString pipe = dir.filePath("pipe");
                                ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
                                ASSERT_TRUE(QFile::link(pipe, path));
                            },
                            true},
                      Thing{"a_pipe",
                            [](const QString& path, const QTemporaryDir&) {
                                ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
                            },
                            false},
                      Thing{"a_folder",
                            [](const QString& path, const QTemporaryDir&) { QDir().mkpath(path); },
                            false}),
    [](const ::testing::TestParamInfo<Thing>& each) { return std::string(each.param.name); });

// A link to a regular file is written through: the link stays, its target takes the settings.
TEST(SettingsFile, ALinkToARegularFileIsWrittenThrough)
{
    Place place;
    const QString target = place.dir.filePath("dotfiles/quorlen.json");
    QDir().mkpath(place.dir.filePath("dotfiles"));
    put(target, R"({"staleDays": 3})");
    ASSERT_TRUE(QFile::link(target, place.path()));
    const SettingsFile file = SettingsFile::prepare(place.path(), kNow);
    EXPECT_EQ(file.finding(), Finding::usable);
    changeASetting(file);
    EXPECT_TRUE(QFileInfo(place.path()).isSymLink());
    EXPECT_EQ(QJsonDocument::fromJson(bytesOf(target)).object().value("staleDays").toInt(), 9);
}

// Nothing can be made under /proc, whoever runs the test: the settings are said to last only
// until the app quits, never dropped without a word.
TEST(SettingsFile, AFolderThatTakesNoFileIsSaid)
{
    const SettingsFile file = SettingsFile::prepare("/proc/self/quorlen/settings.json", kNow);
    EXPECT_EQ(file.finding(), Finding::notWritable);
    EXPECT_NE(file.path(), "/proc/self/quorlen/settings.json");
    ASSERT_TRUE(file.notice());
    EXPECT_TRUE(
        file.notice()->text.startsWith("Quorlen can't save its settings in /proc/self/quorlen ("))
        << file.notice()->text.toStdString();
    EXPECT_EQ(file.notice()->advice,
              "Settings you change now last until Quorlen quits. Make the "
              "folder writable to keep them.");
    changeASetting(file);
    EXPECT_FALSE(QFile::exists("/proc/self/quorlen/settings.json"));
}

// A damaged file no copy can be made of beside it is left as it is: the process's own command
// line under /proc reads as a regular file that is no JSON, in a folder that takes no file.
TEST(SettingsFile, ADamagedFileThatCannotBeKeptAsideIsLeftAlone)
{
    const QString path = "/proc/self/cmdline";
    const QByteArray before = bytesOf(path);
    ASSERT_FALSE(before.isEmpty());
    const SettingsFile file = SettingsFile::prepare(path, kNow);
    EXPECT_EQ(file.finding(), Finding::notKeptAside);
    EXPECT_NE(file.path(), path);
    ASSERT_TRUE(file.notice());
    EXPECT_TRUE(
        file.notice()->text.startsWith("Your settings file /proc/self/cmdline couldn't "
                                       "be read, and no copy of it could be kept ("))
        << file.notice()->text.toStdString();
    changeASetting(file);
    EXPECT_EQ(bytesOf(path), before);
}

}  // namespace
