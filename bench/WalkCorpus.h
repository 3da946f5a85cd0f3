/*
 * Fills a folder tree with generated notes and returns the totals of what they hold. The notes are
 * made in number order: each hundredth one first creates its folder, then every note is built in
 * memory and written out. All words and choices come from one seeded generator, so adding or
 * removing a draw changes the text that follows it. The totals leave out the .gitignore files and
 * what lies in the ignored folders.
 */
#pragma once

// A generated watched folder for the walk benchmark: Markdown notes in nested folders, about
// 1,300 bytes each, 2% of their lines tasks, a .gitignore now and then (with an ignored folder
// beside it), the same files for the same seed.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <random>

namespace quorlen::bench {

struct WalkCorpus {
    qint64 files = 0;
    qint64 bytes = 0;
    qint64 taskLines = 0;

    static WalkCorpus write(const QString& root, int notes, unsigned seed = 17)
    {
        static const char* const words[] = {
            "release", "parser", "garden", "invoice", "meeting", "review",      "draft",
            "index",   "folder", "export", "window",  "search",  "budget",      "travel",
            "theme",   "backup", "the",    "a",       "report",  "notes",       "with",
            "for",     "and",    "about",  "before",  "after",   "caf\xc3\xa9", "Z\xc3\xbcrich"};
        std::mt19937 random(seed);
        // Gives 0 to n - 1; n must be above zero.
        auto pick = [&](int n) { return int(random() % unsigned(n)); };
        auto sentence = [&](int count) {
            QByteArray out;
            for (int i = 0; i < count; ++i) {
                if (i > 0) out += ' ';
                out += words[pick(int(std::size(words)))];
            }
            return out;
        };

        WalkCorpus corpus;
        constexpr int perFolder = 100;
        for (int note = 0; note < notes; ++note) {
            // Note 1234 is in folder 12, which gives area2/topic1/f12.
            const int folder = note / perFolder;
            // Three levels: area/topic/folder, a few hundred folders in all.
            const QString dir = QStringLiteral("%1/area%2/topic%3/f%4")
                                    .arg(root)
                                    .arg(folder % 10)
                                    .arg(folder / 10 % 7)
                                    .arg(folder);
            // QFile creates no folders, so this has to come before the folder's first note is
            // opened.
            if (note % perFolder == 0) {
                QDir().mkpath(dir);
                if (folder % 5 == 0) {
                    QFile ignore(dir + QStringLiteral("/.gitignore"));
                    if (ignore.open(QIODevice::WriteOnly)) ignore.write("build/\n*.tmp\n");
                    QDir().mkpath(dir + QStringLiteral("/build"));
                    // Matches the notes' extension and holds a task, so a walk that overlooks the
                    // .gitignore finds more than the totals say.
                    QFile hidden(dir + QStringLiteral("/build/out.md"));
                    if (hidden.open(QIODevice::WriteOnly)) hidden.write("- [ ] ignored #todo\n");
                }
            }
            // Months run from 1 to 9 and days from 10 to 19, so one digit each is enough and every
            // date exists.
            QByteArray text = "---\ntitle: " + sentence(3) + "\ndate: 2024-0" +
                              QByteArray::number(1 + pick(9)) + "-1" +
                              QByteArray::number(pick(10)) + "\n---\n# " + sentence(4) + "\n\n";
            // The limit is drawn again before each line, between 1200 and 1399 bytes.
            while (text.size() < 1200 + pick(200)) {
                if (pick(50) == 0) {
                    text += "- [" + QByteArray(pick(3) == 0 ? "x" : " ") + "] " + sentence(5) +
                            " #todo\n";
                    ++corpus.taskLines;
                } else if (pick(12) == 0) {
                    text += "\n## " + sentence(3) + "\n\n";
                } else {
                    text += sentence(10) + "\n";
                }
            }
            QFile file(dir + QStringLiteral("/note%1.md").arg(note));
            if (file.open(QIODevice::WriteOnly)) file.write(text);
            ++corpus.files;
            // Counts UTF-8 bytes, so the é in a word adds two.
            corpus.bytes += text.size();
        }
        return corpus;
    }
};

}  // namespace quorlen::bench
