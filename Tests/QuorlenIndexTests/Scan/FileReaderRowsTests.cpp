#include "IndexSupport/BigNoteText.h"
#include "Scan/FileReader.h"
#include "Scan/ScanTestSupport.h"
#include "Scan/Sha256.h"
#include "Text/TextFile.h"

#include "Support/Fixtures.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::test;

namespace {

// A note's save as a read makes it (each item turned into its row as the parse makes it) and as
// the parse that gathers every item and the store's prepare make it, compared whole: the file's
// record and its facts, and every row with its keys (the payload holds the item, its anchor and
// its tags).
void expectSameSave(ScanFixture& f, const QString& name, const QByteArray& bytes)
{
    SCOPED_TRACE(name.toStdString());
    f.write(name, bytes);
    const RootContext context = f.context();
    const IndexSettings settings = scanSettings();
    const FileReader reader(f.store(), settings, context, ScanFileSystem::posix());
    const auto stat = FileStat::read(f.abs(name));
    ASSERT_TRUE(stat.has_value());
    const QDateTime moment(QDate(2026, 3, 5), QTime(9, 0), QTimeZone::utc());

    const auto read = reader.read(name, *stat, std::nullopt, false, moment);
    ASSERT_TRUE(read.has_value());
    auto text = TextFile::decode(bytes);
    if (!text) {
        EXPECT_EQ(read->action, FileReader::Outcome::Action::none);
        return;
    }
    ASSERT_EQ(read->action, FileReader::Outcome::Action::save);
    auto [record, items] = reader.parse(name, std::move(text->text));
    record.inode = qint64(stat->inode);
    record.mtime = stat->mtime;
    record.size = stat->size;
    record.hash = sha256(bytes);
    const auto whole = f.store().prepare(std::move(record), std::move(items), true, moment);
    ASSERT_TRUE(whole.has_value());

    const FileSave& ours = *read->save;
    EXPECT_EQ(ours.rootID, whole->rootID);
    EXPECT_EQ(ours.path, whole->path);
    EXPECT_EQ(ours.values, whole->values);
    EXPECT_EQ(ours.isNew, whole->isNew);
    ASSERT_TRUE(ours.items && whole->items);
    ASSERT_EQ(ours.items->size(), whole->items->size());
    for (size_t i = 0; i < ours.items->size(); ++i) {
        const FileSave::ItemRow mine = (*ours.items)[i];
        const FileSave::ItemRow theirs = (*whole->items)[i];
        EXPECT_EQ(mine.values, theirs.values) << "row " << i;
        EXPECT_EQ(mine.doneKey, theirs.doneKey) << "row " << i;
        EXPECT_EQ(mine.seenKey, theirs.seenKey) << "row " << i;
    }
}

}  // namespace

// Every text file of the fixtures, under its own name (which decides how it is read).
TEST(FileReaderRows, AReadSavesWhatTheWholeParseSavesForEveryFixture)
{
    ScanFixture f;
    QDirIterator files(support::fixturePath(u""), QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    int count = 0;
    while (files.hasNext()) {
        const QString file = files.next();
        if (!file.endsWith(u".md") && !file.endsWith(u".markdown") && !file.endsWith(u".txt"))
            continue;
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        expectSameSave(f, QDir(support::fixturePath(u"")).relativeFilePath(file), in.readAll());
        ++count;
    }
    EXPECT_GT(count, 20);
}

// Notes of every shape, more than one batch of items long, under names that pick each reader,
// and a few of the readers' corners: a tagged heading with its children, front matter, a fence,
// a plan, a test report, a changelog and a reference file.
TEST(FileReaderRows, AReadSavesWhatTheWholeParseSavesForNotesOfEveryShape)
{
    ScanFixture f;
    const qint64 size = 512 * 1024;
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"short.md", notesOfShortLines(size)},
        {"paragraphs.md", notesOfParagraphs(size)},
        {"russian.md", notesInRussian(size)},
        {"TODO.md", tasksOfAList(size)},
        {"notes/list.md", tasksOfAList(size)},
        {"IDEAS.md", notesOfShortLines(size / 4)},
        {"headed.md",
         "---\ntitle: A week\nreviewed: 2026-03-01\nproject: yes\n---\n"
         "# Week #p1 #focus\n## Errands #todo\n- buy bread\n- [x] post the letter\n"
         "  - a detail\n- [ ] call the bank #snooze:2026-04-01\n\n```\n- [ ] not a "
         "task #todo\n```\nA line #idea\n**Later**\n- [ ] a task #todo\n"},
        {"PLAN.md",
         "# Plan\n## Phase 1: start\n- [x] one\n- [ ] two #p2\n## Phase 2: then\n"
         "- [ ] three\n"},
        {"TESTS.md", "# Tests\n## 1. Opening\n- [x] opens\n- [ ] closes #fail\n- [!] saves\n"},
        {"CHANGELOG.md", "# Changelog\n## 1.0\n- [ ] something #todo\n"},
        {"empty.md", ""},
        {"blank.md", "\n\n   \n"},
        {"prose.md", notesOfProse(size)},
        {"crlf.md", notesOfShortLines(size / 8).replace("\n", "\r\n")},
        {"cr.md", tasksOfAList(size / 8).replace("\n", "\r")},
        {"marked.md",
         "\xEF\xBB\xBF# Title #p1\r\n- [ ] first #todo\r\n\xEF\xBB\xBF- [ ] second #todo"},
        {"utf16.md", QByteArray("\xFF\xFE") +
                         QByteArray(reinterpret_cast<const char*>(u"- [ ] a task #todo\n"), 38)},
        {"broken.md", "- [ ] a task #todo\n- [ ] cut \xE2\x82\n"},
        {"nul.md", QByteArray("- [ ] a task #todo\n\0\n", 22)},
        // A megabyte and more is parsed over its bytes.
        {"big short.md", notesOfShortLines(2 * size + 1)},
        {"big prose.md", notesOfProse(2 * size + 1)},
        {"big paragraphs.md", notesOfParagraphs(2 * size + 1)},
        {"big russian.md", notesInRussian(2 * size + 1)},
        {"big crlf.md", notesOfShortLines(2 * size + 1).replace("\n", "\r\n")},
        {"BIG/TODO.md", tasksOfAList(2 * size + 1)},
        {"big/PLAN.md",
         QByteArray("\xEF\xBB\xBF---\ntitle: Plan #focus\n---\n") + tasksOfAList(2 * size + 1)},
    };
    for (const auto& c : cases) expectSameSave(f, QString::fromUtf8(c.name), c.text);
}
