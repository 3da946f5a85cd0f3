#include "AppProcess.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace quorlen;
using namespace quorlen::x11;

namespace {

// The file's modification date set with touch, as an old answer file would carry it.
void touch(const QString& path, const QString& when)
{
    ASSERT_EQ(QProcess::execute("touch", {"-d", when, path}), 0) << path.toStdString();
}

QByteArray line(qint64 daysAgo)
{
    const QDateTime at = QDateTime::currentDateTimeUtc().addDays(-daysAgo);
    return R"({"at":")" + at.toString(u"yyyy-MM-dd'T'HH:mm:ss'Z'").toUtf8() +
           R"(","copy":"0B5C7D8E-1F2A-4B3C-8D9E-0A1B2C3D4E5F","event":"taken"})" + "\n";
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

struct stat described(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

}  // namespace

// At launch the app deletes the answer files a week past their date and the question-log lines
// thirty days old, and keeps everything younger.
TEST_F(AppProcess, launchPrunesOldAnswerFilesAndQuestionLines)
{
    const QString answers = dataFolder() + "/answers";
    ASSERT_TRUE(QDir().mkpath(answers + "/stale-folder"));
    for (const char* name : {"OLD.json", ".hidden-old", "FRESH.json", "SIX-DAYS.json"})
        put(answers + "/" + name, "{}");
    touch(answers + "/OLD.json", "8 days ago");
    touch(answers + "/.hidden-old", "10 days ago");
    touch(answers + "/stale-folder", "9 days ago");
    touch(answers + "/SIX-DAYS.json", "6 days ago");
    const QString log = dataFolder() + "/questions.jsonl";
    put(log, line(31) + line(29) + line(45) + line(1));

    launchReady();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !QFileInfo::exists(answers + "/OLD.json"); }, patience));
    EXPECT_EQ(QDir(answers)
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)
                  .join(' ')
                  .toStdString(),
              "FRESH.json SIX-DAYS.json");
    const QList<QByteArray> kept = readAll(log).split('\n');
    ASSERT_EQ(kept.size(), 3);
    // The 29-day and 1-day lines, by their days, in their order.
    EXPECT_TRUE(kept[0].contains(line(29).mid(7, 10)));
    EXPECT_TRUE(kept[1].contains(line(1).mid(7, 10)));
    EXPECT_EQ(kept[2], "");
}

// A log of recent lines only is left as it was, not written anew.
TEST_F(AppProcess, launchLeavesARecentQuestionLogUnwritten)
{
    const QString log = dataFolder() + "/questions.jsonl";
    const QByteArray recent = line(2) + line(0);
    put(log, recent);
    touch(log, "3 hours ago");
    const struct stat before = described(log);
    // An old answer file whose going shows the launch's pruning has run.
    const QString answers = dataFolder() + "/answers";
    ASSERT_TRUE(QDir().mkpath(answers));
    put(answers + "/OLD.json", "{}");
    touch(answers + "/OLD.json", "8 days ago");

    launchReady();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !QFileInfo::exists(answers + "/OLD.json"); }, patience));
    const struct stat after = described(log);
    EXPECT_EQ(readAll(log), recent);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
}
