#include "Model/JsonSettingsFormat.h"
#include "Model/RecordFile.h"
#include "Model/SettingsWriter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace quorlen;

namespace {

std::optional<QByteArray> fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

struct Kept {
    QTemporaryDir dir;
    SettingsWriter writer;
    std::unique_ptr<QSettings> settings{
        JsonSettingsFormat::open(dir.filePath("settings.json"), writer)};

    QString settingsFile() const { return dir.filePath("settings.json"); }
    QString recordFile() const { return dir.filePath("record.json"); }
    RecordFile record() { return RecordFile(*settings, "record", "record.json", writer); }
    void saved()
    {
        settings->sync();
        writer.save([] {}, true);
    }
};

// A record kept under its settings key by an earlier version is read as it was, moved to its
// own file and gone from the settings; read again, it comes from the file. A value an older copy
// stored under the key since is the newest and moves over the file.
TEST(RecordFile, AValueUnderTheKeyMovesToTheFileWithNothingLost)
{
    Kept kept;
    kept.settings->setValue("record", R"({"done":{"a":"2025-03-10"}})");
    kept.settings->setValue("other", true);
    kept.saved();

    EXPECT_EQ(kept.record().read(), QByteArray(R"({"done":{"a":"2025-03-10"}})"));
    EXPECT_EQ(fileBytes(kept.recordFile()), QByteArray(R"({"done":{"a":"2025-03-10"}})"));
    EXPECT_FALSE(kept.settings->contains("record"));
    kept.saved();
    EXPECT_FALSE(fileBytes(kept.settingsFile())->contains("record"));
    EXPECT_TRUE(kept.settings->value("other").toBool());
    EXPECT_EQ(kept.record().read(), QByteArray(R"({"done":{"a":"2025-03-10"}})"));

    kept.settings->setValue("record", "{}");
    EXPECT_EQ(kept.record().read(), QByteArray("{}"));
    EXPECT_EQ(fileBytes(kept.recordFile()), QByteArray("{}"));
    EXPECT_FALSE(kept.settings->contains("record"));
}

// Saving the record writes its file alone, the settings file as it was; saves land in the order
// asked, and none forgets the record.
TEST(RecordFile, SavingTheRecordLeavesTheSettingsFileUnchanged)
{
    Kept kept;
    kept.settings->setValue("appearance", "dark");
    kept.saved();
    const std::optional<QByteArray> settingsBefore = fileBytes(kept.settingsFile());
    ASSERT_TRUE(settingsBefore);

    RecordFile record = kept.record();
    EXPECT_EQ(record.read(), std::nullopt);
    record.store(QByteArray(R"({"first":1})"));
    record.store(QByteArray(R"({"second":2})"));
    record.storeNow(QByteArray(R"({"third":3})"));
    EXPECT_EQ(fileBytes(kept.recordFile()), QByteArray(R"({"third":3})"));
    kept.saved();
    EXPECT_EQ(fileBytes(kept.settingsFile()), settingsBefore);
    EXPECT_FALSE(kept.settings->contains("record"));

    record.store(std::nullopt);
    kept.saved();
    EXPECT_EQ(fileBytes(kept.recordFile()), std::nullopt);
    EXPECT_EQ(kept.record().read(), std::nullopt);

    // Once the writer stopped (as the app quits), a save is made at once.
    kept.writer.stop();
    record.store(QByteArray("{}"));
    EXPECT_EQ(fileBytes(kept.recordFile()), QByteArray("{}"));
}

}  // namespace
