#include "Model/JsonSettingsFormat.h"
#include "Model/SettingsWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using namespace quorlen;

namespace {

QJsonObject stored(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// A writer held busy until released, so a test can see what happens before it saves.
struct HeldWriter {
    SettingsWriter writer;
    QSemaphore held;
    QSemaphore holding;

    void hold()
    {
        writer.post([this] {
            holding.release();
            held.acquire();
        });
        holding.acquire();
    }
    void release() { held.release(); }
};

}  // namespace

// A change is saved by the writer's thread: while the writer is held, the caller's own events
// save nothing, yet every read sees the changes; released, the writer saves the last of them.
TEST(SettingsWriter, SavesOffTheCallingThreadInOrderAndReadsSeeTheChangesAtOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.json");
    HeldWriter held;
    std::unique_ptr<QSettings> settings(JsonSettingsFormat::open(path, held.writer));
    EXPECT_EQ(settings->thread(), held.writer.thread());
    EXPECT_NE(settings->thread(), QThread::currentThread());

    held.hold();
    settings->setValue("tab", "tasks");
    settings->setValue("tab", "today");
    settings->setValue("open", true);
    settings->remove("gone");
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(settings->value("tab").toString(), "today");
    EXPECT_TRUE(settings->value("open").toBool());

    held.release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return stored(path).value("tab") == "today"; }));
    EXPECT_EQ(stored(path), (QJsonObject{{"tab", "today"}, {"open", true}}));

    // A later change is saved again, and a file opened afterwards reads it.
    settings->setValue("tab", "posts");
    EXPECT_TRUE(QTest::qWaitFor([&] { return stored(path).value("tab") == "posts"; }));
    settings.reset();
    std::unique_ptr<QSettings> reopened(JsonSettingsFormat::open(path, held.writer));
    EXPECT_EQ(reopened->value("tab").toString(), "posts");
    EXPECT_TRUE(reopened->value("open").toBool());
}

// Closing a file and stopping the writer both leave what was set on disk before they return;
// after the stop, a file is saved on the thread that uses it.
TEST(SettingsWriter, ClosingAndStoppingSaveWhatIsPending)
{
    QTemporaryDir dir;
    const QString closed = dir.filePath("closed.json");
    const QString open = dir.filePath("open.json");
    SettingsWriter writer;
    {
        std::unique_ptr<QSettings> settings(JsonSettingsFormat::open(closed, writer));
        settings->setValue("width", 420);
    }
    EXPECT_EQ(stored(closed), (QJsonObject{{"width", 420}}));

    std::unique_ptr<QSettings> settings(JsonSettingsFormat::open(open, writer));
    settings->setValue("tab", "today");
    writer.stop();
    EXPECT_EQ(stored(open), (QJsonObject{{"tab", "today"}}));
    EXPECT_EQ(settings->thread(), QThread::currentThread());

    std::unique_ptr<QSettings> late(JsonSettingsFormat::open(closed, writer));
    EXPECT_EQ(late->thread(), QThread::currentThread());
    late->setValue("width", 300);
    late.reset();
    EXPECT_EQ(stored(closed), (QJsonObject{{"width", 300}}));
}
