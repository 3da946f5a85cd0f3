#include "Clipboard/ClipboardController.h"
#include "FakeClipboard.h"
#include "Panel/SteppedTimers.h"

#include "Support/FixedClock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using namespace std::chrono_literals;

namespace {

struct Answering {
    QTemporaryDir dir;
    FakeClipboard clipboard;
    FixedClock clock{QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC)};
    SteppedTimers timers;
    std::unique_ptr<ClipboardController> controller;

    Answering()
    {
        controller = std::make_unique<ClipboardController>(
            clipboard, clock, ClipImageStore(dir.filePath("Clipboard Images")));
        controller->setTimers(timers);
        controller->home = dir.path();
        controller->rootFolder = [](const QString&) { return QStringLiteral("/w"); };
        QDir(dir.path()).mkdir("answers");
        controller->setExchange(dir.filePath("answers"), dir.filePath("questions.jsonl"));
        controller->start();
    }
    const ClipboardController::Entry& take(const QString& text)
    {
        clipboard.copy({{ClipTypes::plain, text.toUtf8()}});
        controller->tick();
        return controller->entries().front();
    }
    const ClipboardController::Entry& front() const { return controller->entries().front(); }
    QStringList answerFiles() const { return QDir(dir.filePath("answers")).entryList(QDir::Files); }
    QStringList logged() const
    {
        QFile log(dir.filePath("questions.jsonl"));
        if (!log.open(QIODevice::ReadOnly)) return {};
        QStringList events;
        for (const QByteArray& line : log.readAll().split('\n'))
            if (const int at = line.indexOf("\"event\":\""); at >= 0)
                events << QString::fromUtf8(line.mid(at + 9)).section(u'"', 0, 0);
        return events;
    }
};

const QString kQuestions = QStringLiteral(
    "\u2423\u2318 Questions \u00B7 review \u00B7 in ~/code/app\n"
    "1. Keep the cache? (yes/no)\n"
    "2. Which store: sqlite or files?\n");

}  // namespace

// A second click on a choice unpicks it and keeps its note; the answers go out as plain text
// with the project's folder, flash, and are logged; a list without a caption cannot be sent.
TEST(ClipboardAnswersTest, ChoosingAndCopyingAnswers)
{
    Answering a;
    a.take(kQuestions);
    ASSERT_TRUE(a.front().questions);
    a.controller->fileUnder({"r", "app"}, a.front());
    a.controller->setNote("  keep it warm", 0, a.front());
    a.controller->choose("yes", 0, a.front());
    a.controller->choose("yes", 0, a.front());
    EXPECT_EQ(a.front().answers.at(0), (QuestionList::Answer{std::nullopt, "  keep it warm"}));
    a.controller->choose("yes", 0, a.front());
    a.controller->choose("files", 1, a.front());
    const bool qa = a.front().qa;
    a.controller->toggleQA(a.front());
    EXPECT_EQ(a.front().qa, !qa);

    a.controller->copyAnswers(a.front());
    const QString text = a.front().questions->answers(a.front().answers);
    EXPECT_EQ(QString::fromUtf8(a.clipboard.data(ClipTypes::plain)), text);
    EXPECT_EQ(a.clipboard.data(ClipTypes::scope), "/w/app");
    EXPECT_FALSE(a.clipboard.types().contains(ClipTypes::html));
    EXPECT_EQ(a.controller->answersCopied(), a.front().id);
    EXPECT_EQ(a.logged().count("copy-answers"), 1);
    const auto count = a.controller->entries().size();
    a.controller->tick();
    EXPECT_EQ(a.controller->entries().size(), count);
    a.timers.advance(1200ms);
    EXPECT_EQ(a.controller->answersCopied(), std::nullopt);

    const auto& bare = a.take("1. Ship it? (yes/no)\n2. Which store: sqlite or files?\n");
    ASSERT_TRUE(bare.questions);
    a.controller->choose("yes", 0, bare);
    EXPECT_FALSE(a.controller->canSendAnswers(a.front()));
    EXPECT_TRUE(a.controller->canSendAnswers(a.controller->entries()[1]));
}

// Sending twice before the session takes the first file deletes it; the first poll then ends
// quietly, and the second reports the session taking its file: "Waiting for Session" becomes
// "Session Has Them", and a changed answer offers "Send to Session" again.
TEST(ClipboardAnswersTest, SendingTwiceAndTheSessionTakingThem)
{
    Answering a;
    a.take(kQuestions);
    a.controller->choose("yes", 0, a.front());
    EXPECT_EQ(a.controller->sendTitle(a.front()), "Send to Session");
    a.controller->sendAnswers(a.front());
    ASSERT_EQ(a.answerFiles().size(), 1);
    const QString first = a.answerFiles().front();
    EXPECT_EQ(a.controller->sendTitle(a.front()), "Waiting for Session");

    a.timers.advance(1000ms);
    a.controller->sendAnswers(a.front());
    ASSERT_EQ(a.answerFiles().size(), 1);
    EXPECT_NE(a.answerFiles().front(), first);
    const QString second = a.dir.filePath("answers/" + a.answerFiles().front());
    a.timers.advance(1000ms);  // the first file's poll finds it gone
    EXPECT_EQ(a.controller->sendTitle(a.front()), "Waiting for Session");
    EXPECT_EQ(a.logged(), (QStringList{"send-to-session", "send-to-session"}));

    if (!QStandardPaths::findExecutable("jq").isEmpty()) {
        QFile file(second);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QProcess jq;
        jq.start("jq", {"-cjS", "."});
        ASSERT_TRUE(jq.waitForStarted());
        jq.write(bytes);
        jq.closeWriteChannel();
        ASSERT_TRUE(jq.waitForFinished());
        EXPECT_EQ(jq.readAllStandardOutput(), bytes);
    }

    QFile::remove(second);  // the session's hook takes it
    a.timers.advance(999ms);
    EXPECT_EQ(a.controller->sendTitle(a.front()), "Waiting for Session");
    a.timers.advance(1ms);
    EXPECT_EQ(a.controller->sendTitle(a.front()), "Session Has Them");
    EXPECT_EQ(a.logged(), (QStringList{"send-to-session", "send-to-session", "taken"}));
    EXPECT_FALSE(a.controller->sentAnswers().at(a.front().id).waiting);

    a.controller->setNote("after all", 0, a.front());
    EXPECT_EQ(a.controller->sendTitle(a.front()), "Send to Session");
}

// The summary: a line per decided item with its word and note, one per undecided item with a
// note, none for the rest; filing by hand clears the unfiled mark and the tile's refusal.
TEST(ClipboardAnswersTest, TriageSummaryNotesAndFiling)
{
    Answering a;
    a.take(
        QStringLiteral("\u2423\u2318 Triage \u00B7 review\n"
                       "1. Cache the index\n2. Split the store\n3. Drop the logs\n"));
    ASSERT_TRUE(a.front().triage);
    a.controller->sort(2, TriageChoice::drop, a.front());
    a.controller->setTriageNote(" soon\t", 0, a.front());
    a.controller->setTriageNote("  ", 1, a.front());
    a.controller->unfold(2, a.front());
    EXPECT_TRUE(a.front().unfolded.contains(2));
    EXPECT_EQ(a.front().notes.at(0), " soon\t");
    EXPECT_EQ(ClipboardController::triageSummary(a.front()), "1. soon\n3. Drop");

    a.controller->copySummary(a.front());
    EXPECT_EQ(a.clipboard.data(ClipTypes::plain), "1. soon\n3. Drop");
    EXPECT_EQ(a.controller->answersCopied(), a.front().id);

    a.controller->sort(0, TriageChoice::later, a.front());
    ASSERT_TRUE(a.controller->refusal());
    a.controller->fileUnder({"r", "app"}, a.front());
    EXPECT_FALSE(a.controller->refusal());
    EXPECT_EQ(a.front().project, (RootPath{"r", "app"}));
    EXPECT_TRUE(a.front().filedByHand);
    EXPECT_FALSE(a.front().unfiled);
}
