#pragma once

// A generated workspace shaped like a real one, for the engine's benchmarks: a note vault
// (daily notes and topic notes with front matter, tagged lines, checkboxes and wiki links), a
// folder of projects (each a git folder with README, TODO, PLAN, BUGS and TESTING files and a
// few documents) and a Hugo site with its posts. The same files for the same shape and seed.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <random>

namespace quorlen::bench {

struct WorkspaceCorpus {
    struct Shape {
        int notes = 50000;  // every Markdown file, the projects' and the posts' included
        int projects = 100;
        int docsPerProject = 6;
        int posts = 500;
        int dailyNotes = 1460;  // four years of them
        unsigned seed = 29;
        // How many item lines (checkboxes and tagged lines) carry #p0 and #focus, spread evenly
        // through the workspace; none leaves #p0 to the random priorities (one line in twelve)
        // and gives no #focus. A heavy user has a few hundred #p0 lines and a few #focus ones.
        std::optional<int> p0Lines;
        int focusLines = 0;
        // The share of item lines carrying #p0 or #focus, half each, over the counts above:
        // the stress case of a workspace where priorities lost their meaning.
        double hotShare = 0;

        // A heavy user's rates: about 280 lines with #p0 and three with #focus.
        static Shape heavy()
        {
            Shape shape;
            shape.p0Lines = 280;
            shape.focusLines = 3;
            return shape;
        }
        // A quarter of the item lines with #p0 or #focus.
        static Shape stress()
        {
            Shape shape = heavy();
            shape.hotShare = 0.25;
            return shape;
        }
    };

    qint64 files = 0;
    qint64 bytes = 0;
    qint64 taskLines = 0;  // checkbox lines
    qint64 taggedLines = 0;
    // Notes of the vault, in the order written: the ones a benchmark edits.
    QStringList vaultNotes;

    static WorkspaceCorpus write(const QString& root) { return write(root, Shape{}); }
    static WorkspaceCorpus write(const QString& root, const Shape& shape)
    {
        // Spreading a number of tags evenly needs the number of item lines first: the same
        // shape and seed are drawn once without writing to count them.
        qint64 itemLines = 0;
        if (shape.p0Lines || shape.focusLines > 0 || shape.hotShare > 0) {
            WorkspaceCorpus counted;
            Writer counting{counted, std::mt19937(shape.seed), {}, false};
            counting.all(root, shape);
            itemLines = counted.taskLines + counted.taggedLines;
        }
        WorkspaceCorpus corpus;
        Writer writer{corpus, std::mt19937(shape.seed), Rates::of(shape, itemLines), true};
        writer.all(root, shape);
        return corpus;
    }

    qint64 p0Lines = 0;
    qint64 focusLines = 0;

private:
    // Which item lines get #p0 and #focus: every `p0Every`-th and `focusEvery`-th line counted
    // through the workspace, and, for the stress case, every `hotEvery`-th line besides.
    struct Rates {
        bool fixedP0 = false;  // the random priorities give no #p0
        qint64 p0Target = 0;
        qint64 p0Every = 0;
        qint64 focusEvery = 0;
        qint64 hotEvery = 0;

        static Rates of(const Shape& shape, qint64 itemLines)
        {
            Rates rates;
            rates.fixedP0 = bool(shape.p0Lines);
            rates.p0Target = shape.p0Lines.value_or(0);
            if (rates.p0Target > 0) rates.p0Every = std::max<qint64>(1, itemLines / *shape.p0Lines);
            if (shape.focusLines > 0)
                rates.focusEvery = std::max<qint64>(1, itemLines / shape.focusLines);
            if (shape.hotShare > 0)
                rates.hotEvery = std::max<qint64>(1, qint64(1 / shape.hotShare));
            return rates;
        }
    };

    struct Writer {
        WorkspaceCorpus& corpus;
        std::mt19937 random;
        Rates rates;
        bool writes = true;
        qint64 itemLine = 0;
        qint64 evenP0 = 0;

        void mkdir(const QString& path)
        {
            if (writes) QDir().mkpath(path);
        }

        void all(const QString& root, const Shape& shape)
        {
            site(root + QStringLiteral("/site"), shape.posts);
            projects(root + QStringLiteral("/code"), shape.projects, shape.docsPerProject);
            const int rest = shape.notes - int(corpus.files);
            vault(root + QStringLiteral("/vault"), std::min(shape.dailyNotes, rest),
                  std::max(0, rest - shape.dailyNotes));
        }

        // The hot tags of the next item line, after its own ones.
        void hotTags(QByteArray& text)
        {
            const qint64 line = itemLine++;
            bool p0 = false;
            bool focus = false;
            if (rates.p0Every && line % rates.p0Every == rates.p0Every / 2 &&
                evenP0 < rates.p0Target) {
                p0 = true;
                ++evenP0;
            }
            if (rates.focusEvery && line % rates.focusEvery == rates.focusEvery / 3) focus = true;
            if (rates.hotEvery && line % rates.hotEvery == 0)
                (line / rates.hotEvery % 2 == 0 ? p0 : focus) = true;
            if (p0 && !text.contains(" #p0")) text += " #p0";
            if (focus) text += " #focus";
            corpus.p0Lines += text.contains(" #p0");
            corpus.focusLines += focus;
        }

        int pick(int n) { return int(random() % unsigned(n)); }

        QByteArray word()
        {
            static const char* const words[] = {
                "release", "parser", "garden",      "invoice",       "meeting", "review",
                "draft",   "index",  "folder",      "export",        "window",  "search",
                "budget",  "travel", "theme",       "backup",        "the",     "a",
                "report",  "notes",  "with",        "for",           "and",     "about",
                "before",  "after",  "caf\xc3\xa9", "Z\xc3\xbcrich", "deploy",  "refactor",
                "sync",    "cache",  "layout",      "reader",        "call"};
            return words[pick(int(std::size(words)))];
        }

        QByteArray sentence(int count)
        {
            QByteArray out;
            for (int i = 0; i < count; ++i) {
                if (i > 0) out += ' ';
                out += word();
            }
            return out;
        }

        QByteArray tag()
        {
            static const char* const tags[] = {"#todo", "#idea", "#todo",     "#ideas",
                                               "#todo", "#idea", "#todo #p1", "#todos"};
            return tags[pick(int(std::size(tags)))];
        }

        QByteArray date(int day)
        {
            const int year = 2021 + day / 365;
            const int month = 1 + day % 365 / 31 % 12;
            const int dayOfMonth = 1 + day % 28;
            return QByteArray::number(year) + '-' +
                   QByteArray::number(month).rightJustified(2, '0') + '-' +
                   QByteArray::number(dayOfMonth).rightJustified(2, '0');
        }

        void save(const QString& path, const QByteArray& text)
        {
            QFile file(path);
            if (writes && file.open(QIODevice::WriteOnly)) file.write(text);
            if (path.endsWith(QStringLiteral(".md"))) {
                ++corpus.files;
                corpus.bytes += text.size();
            }
        }

        // A checkbox line; in notes (`tagged`) it carries the tag that makes it a task there.
        void checkbox(QByteArray& text, const QByteArray& indent = {}, bool tagged = false)
        {
            QByteArray line =
                indent + "- [" + QByteArray(pick(3) == 0 ? "x" : " ") + "] " + sentence(5);
            if (tagged) line += " #todo";
            if (pick(4) == 0) {
                const int priority = pick(3);
                line +=
                    " #p" + QByteArray::number(rates.fixedP0 ? std::max(1, priority) : priority);
            }
            hotTags(line);
            text += line + '\n';
            ++corpus.taskLines;
        }

        void tagged(QByteArray& text)
        {
            QByteArray line = sentence(6) + ' ' + tag();
            if (rates.fixedP0) line.replace(" #p0", " #p1");
            hotTags(line);
            text += line + '\n';
            ++corpus.taggedLines;
        }

        // A note body of about `size` bytes: paragraphs, headings, wiki links, and `items`
        // tagged lines or checkboxes spread through it.
        void body(QByteArray& text, int size, int items)
        {
            const qsizetype start = text.size();
            int placed = 0;
            while (text.size() - start < size || placed < items) {
                const int lines = int(text.size() - start) / 60 + 1;
                const bool itemDue = placed < items && pick(std::max(1, size / 60 / items)) == 0;
                if (itemDue || (text.size() - start >= size && placed < items)) {
                    if (pick(2) == 0)
                        checkbox(text, {}, true);
                    else
                        tagged(text);
                    ++placed;
                } else if (pick(14) == 0 && lines > 2) {
                    text += "\n## " + sentence(3) + "\n\n";
                } else if (pick(6) == 0) {
                    text += "See [[" + sentence(2) + "]] and " + sentence(5) + '\n';
                } else {
                    text += sentence(10) + '\n';
                }
            }
        }

        void vault(const QString& root, int daily, int topics)
        {
            mkdir(root + QStringLiteral("/.obsidian"));
            save(root + QStringLiteral("/.obsidian/app.json"), "{}\n");
            for (int day = 0; day < daily; ++day) {
                const QByteArray stamp = date(day);
                const QString dir =
                    root + QStringLiteral("/daily/") + QString::number(2021 + day / 365);
                if (day % 365 == 0) mkdir(dir);
                QByteArray text =
                    "---\ndate: " + stamp + "\ntags: [daily]\n---\n# " + stamp + "\n\n";
                body(text, 700 + pick(500), 3 + pick(3));
                const QString path =
                    dir + u'/' + QString::fromLatin1(stamp) + QStringLiteral(".md");
                save(path, text);
                corpus.vaultNotes.append(path);
            }
            constexpr int perFolder = 100;
            for (int note = 0; note < topics; ++note) {
                const int folder = note / perFolder;
                const QString dir = QStringLiteral("%1/topics/area%2/topic%3")
                                        .arg(root)
                                        .arg(folder % 12)
                                        .arg(folder);
                if (note % perFolder == 0) mkdir(dir);
                QByteArray text = "---\ntitle: " + sentence(3) + "\ncreated: " + date(pick(1400)) +
                                  "\ntags: [" + word() + ", " + word() + "]\n---\n# " +
                                  sentence(4) + "\n\n";
                // Most topic notes hold one or two items, some none, some many.
                const int roll = pick(20);
                const int items = roll < 3 ? 0 : roll < 15 ? 1 + pick(2) : 3 + pick(4);
                body(text, 900 + pick(700), items);
                const QString path = dir + QStringLiteral("/note%1.md").arg(note);
                save(path, text);
                corpus.vaultNotes.append(path);
            }
        }

        void projects(const QString& root, int count, int docs)
        {
            for (int project = 0; project < count; ++project) {
                const QString dir = root + QStringLiteral("/project%1").arg(project);
                mkdir(dir + QStringLiteral("/.git/refs/heads"));
                mkdir(dir + QStringLiteral("/docs"));
                save(dir + QStringLiteral("/.git/HEAD"), "ref: refs/heads/main\n");
                save(dir + QStringLiteral("/.git/config"),
                     "[core]\n\trepositoryformatversion = 0\n\tbare = false\n");

                QByteArray readme = "# project" + QByteArray::number(project) + "\n\n" +
                                    sentence(12) + "\n\n## Usage\n\n";
                body(readme, 1200, 2);
                save(dir + QStringLiteral("/README.md"), readme);

                QByteArray todo = "# TODO\n\n";
                for (int i = 0, n = 15 + pick(20); i < n; ++i) {
                    if (i % 8 == 0) todo += "\n## " + sentence(2) + "\n\n";
                    checkbox(todo);
                    if (pick(5) == 0) checkbox(todo, "  ");
                }
                save(dir + QStringLiteral("/TODO.md"), todo);

                QByteArray plan = "# Plan\n\n";
                for (int phase = 1, n = 3 + pick(4); phase <= n; ++phase) {
                    plan += "## Phase " + QByteArray::number(phase) + ": " + sentence(3) + "\n\n";
                    for (int i = 0, m = 3 + pick(6); i < m; ++i) checkbox(plan);
                    plan += '\n';
                }
                save(dir + QStringLiteral("/PLAN.md"), plan);

                QByteArray bugs = "# Bugs\n\n";
                for (int i = 0, n = 4 + pick(10); i < n; ++i) checkbox(bugs);
                save(dir + QStringLiteral("/BUGS.md"), bugs);

                QByteArray testing = "# Testing\n\n";
                for (int i = 0, n = 5 + pick(10); i < n; ++i) checkbox(testing);
                save(dir + QStringLiteral("/TESTING.md"), testing);

                for (int doc = 0; doc < docs; ++doc) {
                    QByteArray text = "# " + sentence(3) + "\n\n";
                    body(text, 1500, pick(3));
                    save(dir + QStringLiteral("/docs/doc%1.md").arg(doc), text);
                }
            }
        }

        void site(const QString& root, int posts)
        {
            mkdir(root + QStringLiteral("/content/posts"));
            mkdir(root + QStringLiteral("/archetypes"));
            save(root + QStringLiteral("/hugo.toml"),
                 "baseURL = 'https://example.org/'\nlanguageCode = 'en-us'\ntitle = 'Notes'\n");
            for (int post = 0; post < posts; ++post) {
                QByteArray text =
                    "---\ntitle: \"" + sentence(4) + "\"\ndate: " + date(pick(1400)) +
                    "T09:00:00Z\ndraft: " + QByteArray(pick(10) == 0 ? "true" : "false") +
                    "\ntags: [" + word() + "]\n---\n\n";
                body(text, 2500 + pick(2000), pick(3));
                save(root +
                         QStringLiteral("/content/posts/post-%1.md").arg(post, 3, 10, QChar(u'0')),
                     text);
            }
        }
    };
};

}  // namespace quorlen::bench
