/*
 * Checks, byte for byte, what the controller's writes leave in Markdown files when a real engine
 * carries them out. A test puts its files into the folder, calls start(), then sends its
 * mutations, mostly through the fixture's write(), which waits until the library has read the
 * result back. That wait matters because item() looks tasks up in the latest snapshot, so a write
 * sent too early would start from an old line. The write log and the controller's refusal, with
 * its retry on a picked line, are checked beside the files.
 */
#include "Tasks/EngineFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorlen {
namespace {

using support::await;
using support::settle;

// A file that cannot be opened reads as empty, so a missing file fails the caller's comparison,
// and a write log that does not exist yet gives no labels.
QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed assertion leaves this helper but not the test that called it; the failure is
    // recorded and the test runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The controller over the library and the real engine, watching one temporary folder.
class EngineWriteTest : public support::EngineControllerTest {
protected:
    void SetUp() override
    {
        EngineControllerTest::SetUp();
        for (const auto& [path, bytes] : files) put(folder + "/" + path, bytes);
    }

    // Called by the test and not by SetUp, so that the files are in place before the engine
    // starts.
    void start() { startEngine(); }

    // The item of the latest snapshot whose text holds the words.
    IndexedItem item(const QString& words) const
    {
        // The first match wins, so the words must pick out one task unless the first of several is
        // wanted, as with "call home" below.
        for (const IndexedItem& one : library->snapshot()->items())
            if (one.item.text.contains(words)) return one;
        ADD_FAILURE() << "no item " << words.toStdString();
        return {};
    }

    // Runs one write and waits for the library to read it back.
    void write(const QString& title, const QString& words, const Mutation& mutation)
    {
        // Taken before the write goes out; read afterwards, it could already include the refresh
        // waited for.
        const qint64 refreshes = library->refreshes();
        bool done = false;
        controller->write(
            title, item(words), mutation, [&] { done = true; }, [&] { done = true; });
        // Both conditions are needed: a callback tells that the write was answered, the higher
        // count that the library has read since.
        settle([&] { return done && library->refreshes() > refreshes; }, 10000);
        clock.advance(60);
    }

    QStringList labels() const
    {
        QStringList found;
        // The log holds one JSON object to a line. The empty piece after the last newline does not
        // parse and is skipped, while an object without a text label still counts, as an empty
        // string.
        for (const QByteArray& line : read(paths.writeLog()).split('\n'))
            if (const auto json = JsonValue::parse(line); json && json->isObject())
                found << (*json)["label"].toString().value_or(QString());
        return found;
    }

    std::vector<std::pair<QString, QByteArray>> files;
};

const QByteArray kTodo =
    "# Todo\n\n"
    "- [ ] fix the gate\n"
    "- [ ] paint the shed\n"
    "- [ ] send the report\n";

TEST_F(EngineWriteTest, EachWriteChangesExactlyItsLineAndIsLogged)
{
    put(folder + "/TODO.md", kTodo);
    start();
    const QString todo = folder + "/TODO.md";

    write("Complete", "send the report", Mutation::complete());
    // The expected bytes come from a copy, since replace() changes its own array. Comparing the
    // whole file also shows that the other lines stayed as they were.
    EXPECT_EQ(read(todo), QByteArray(kTodo).replace("- [ ] send", "- [x] send"));
    write("Reopen", "send the report", Mutation::reopen());
    EXPECT_EQ(read(todo), kTodo);
    write("Snooze", "paint the shed", Mutation::snooze(SnoozeDay::parse(u"2025-03-12")));
    const QByteArray snoozed =
        QByteArray(kTodo).replace("paint the shed", "paint the shed #snooze/2025-03-12");
    EXPECT_EQ(read(todo), snoozed);
    write("Focus", "fix the gate", Mutation::focus());
    EXPECT_EQ(read(todo), QByteArray(snoozed).replace("fix the gate", "fix the gate #focus"));

    const qint64 refreshes = library->refreshes();
    controller->undo({item("fix the gate")}, nullptr, {});
    // The fifth label is the undo's own: four writes came before it, and the undo is appended to
    // the log without removing "Focus".
    settle([&] { return library->refreshes() > refreshes && labels().size() == 5; }, 10000);
    // The undo takes back the focus tag alone; the earlier snooze on the other line stays.
    EXPECT_EQ(read(todo), snoozed);
    EXPECT_EQ(labels(), (QStringList{"Complete", "Reopen", "Snooze", "Focus", "Undo Focus"}));
    EXPECT_EQ(beeps, 0);
    EXPECT_FALSE(controller->writer().refusal());
}

TEST_F(EngineWriteTest, ALineRetryWritesThePickedLineOnlyWhileItStillHoldsTheTask)
{
    // The two "call home" lines have the same neighbours: the anchor cannot tell them apart.
    const QByteArray twice = "- [ ] a\n- [ ] call home\n- [ ] a\n- [ ] call home\n- [ ] a\n";
    const QByteArray moved = "- [ ] a\n- [ ] call home\n- [ ] a\n- [ ] water\n- [ ] a\n";
    put(folder + "/TODO.md", twice);
    start();
    const QString todo = folder + "/TODO.md";
    const IndexedItem first = item("call home");

    controller->write("Complete", first, Mutation::complete());
    settle([&] { return controller->writer().retryOnLine() != nullptr; }, 10000);
    ASSERT_TRUE(controller->writer().refusal());
    ASSERT_EQ(controller->writer().refusal()->text.candidates.size(), 2u);
    EXPECT_EQ(read(todo), twice);

    // The file changes while the choice is offered: the picked line now holds another task.
    put(todo, moved);
    controller->writer().retryOnLine()(3);
    settle([&] { return controller->writer().refusal().has_value(); }, 10000);
    EXPECT_EQ(read(todo), moved);
    EXPECT_FALSE(controller->writer().retryOnLine());

    put(todo, twice);
    controller->write("Complete", first, Mutation::complete());
    settle([&] { return controller->writer().retryOnLine() != nullptr; }, 10000);
    // Ends the test if no retry was offered, so that an empty function is not called below.
    ASSERT_TRUE(controller->writer().retryOnLine());
    controller->writer().retryOnLine()(3);
    // Waited for by the file itself: the watcher's refresh for the file put back can come first.
    const QByteArray done = "- [ ] a\n- [ ] call home\n- [ ] a\n- [x] call home\n- [ ] a\n";
    settle([&] { return read(todo) == done; }, 10000);
    EXPECT_EQ(read(todo), done);
    EXPECT_FALSE(controller->writer().refusal());
}

TEST_F(EngineWriteTest, AFocusFileReadThroughItsFoldersFormatKeepsItsMarkWhileATaskIsOpen)
{
    // Has to be there before start(), so that plan.md is read in the shape its folder gives it.
    put(folder + "/.quorlen.toml", "[[tasks]]\nglob = \"plan.md\"\nshape = \"checkbox-list\"\n");
    const QByteArray plan = "#focus\n\n- [ ] call bob\n- [ ] call alice\n";
    put(folder + "/plan.md", plan);
    start();
    const QString file = folder + "/plan.md";
    // Makes sure the lone "#focus" line marks the whole file; otherwise the checks below would say
    // nothing about that mark.
    ASSERT_TRUE(controller->focusQueue().isFocusFile(RootPath{root, "plan.md"}));

    write("Complete", "call bob", Mutation::complete());
    EXPECT_EQ(read(file), "#focus\n\n- [x] call bob\n- [ ] call alice\n");
    // This closes the last open task, so the mark goes together with the blank line under it.
    // After the first completion one task was still open and both stayed.
    write("Complete", "call alice", Mutation::complete());
    EXPECT_EQ(read(file), "- [x] call bob\n- [x] call alice\n");
}

}  // namespace
}  // namespace quorlen
