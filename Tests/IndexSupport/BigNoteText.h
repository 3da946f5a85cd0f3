#pragma once

#include <QByteArray>

#include <cstddef>
#include <iterator>

namespace quorlen::test {

// Notes of a chosen size, for measuring what reading and parsing a big file holds.

// The lines over and over until the text reaches `size` bytes.
inline QByteArray repeatedLines(qint64 size, const char* const* lines, size_t count)
{
    QByteArray text;
    text.reserve(size + 1024);
    for (size_t at = 0; text.size() < size; ++at) text += lines[at % count];
    return text;
}

// Short lines: headings, list points with links, a task every sixth line.
inline QByteArray notesOfShortLines(qint64 size)
{
    static const char* const lines[] = {
        "## Notes from the week\n",
        "Some words about what happened and what comes next in the project.\n",
        "- a point made in passing, with a [[link]] to another page\n",
        "- [ ] follow up with the team about the release #todo\n",
        "\n",
        "A longer paragraph that goes on for a while, the way notes often do when one writes "
        "down everything that came to mind during a meeting.\n",
    };
    return repeatedLines(size, lines, std::size(lines));
}

// Prose with a heading, two paragraphs, a list point and a task in every nine lines.
inline QByteArray notesOfProse(qint64 size)
{
    static const char* const lines[] = {
        "## A day of work\n",
        "\n",
        "The morning went to the parser: it reads a line once, keeps what it learnt beside the "
        "line and never comes back to it, which is what makes big folders cheap to walk.\n",
        "\n",
        "In the afternoon the review of the release notes, then a long call about the budget "
        "for next year, the travel plans and the new theme for the site.\n",
        "\n",
        "- ask about the backup of the old server\n",
        "- [ ] write the export script #todo\n",
        "\n",
    };
    return repeatedLines(size, lines, std::size(lines));
}

// A note of writing: headings, paragraphs (one line each, as editors that wrap soft keep them)
// between blank lines, a short list and now and then a task.
inline QByteArray notesOfParagraphs(qint64 size)
{
    static const char* const lines[] = {
        "## Thursday\n",
        "\n",
        "Spent the morning on the importer. The old format keeps dates as day, month and year in "
        "three columns, and some rows leave the year out when it is the same as the row above, "
        "so the reader has to carry it down. Wrote that part twice before it read well, and the "
        "second time it was half as long.\n",
        "\n",
        "Lunch with Ana, who wants the review moved to next week: the team is short of two people "
        "until Monday and she would rather everyone read the draft before we meet. Fine by me; "
        "it gives the importer a few more days to settle.\n",
        "\n",
        "- the importer reads all of last year's files now\n",
        "- two of them have a stray byte-order mark in the middle\n",
        "\n",
        "Afternoon: the budget call, then reading about how other tools lay out their settings. "
        "Nothing decided, but a few ideas worth keeping: one page, no tabs, every choice "
        "explained in a sentence under it, and nothing that needs a restart.\n",
        "\n",
        "- [ ] send Ana the new date for the review #todo\n",
        "\n",
    };
    return repeatedLines(size, lines, std::size(lines));
}

// A task list: sections of checkbox items, most open, some done, one with a tag. No two tasks
// read alike: each takes its words from a fixed sequence and its number, as a real list's tasks
// differ, so what is measured on it is not flattered by lines that repeat.
inline QByteArray tasksOfAList(qint64 size)
{
    static const char* const verbs[] = {
        "update", "check", "write", "review", "send", "fix",  "plan", "move",
        "test",   "draft", "book",  "clean",  "sort", "call", "read", "file",
    };
    static const char* const things[] = {
        "changelog", "release branch", "announcement", "download links", "budget", "backup",
        "invoice",   "slides",         "roadmap",      "install guide",  "survey", "contract",
        "server",    "site theme",     "test report",  "meeting agenda",
    };
    static const char* const whom[] = {
        "the team", "the mailing list", "Ana",       "the board",
        "the docs", "support",          "next week", "the new version",
    };
    QByteArray text;
    text.reserve(size + 1024);
    quint32 state = 12345;
    const auto pick = [&state](quint32 count) {
        state = state * 1664525u + 1013904223u;
        return (state >> 16) % count;
    };
    for (qint64 line = 0; text.size() < size; ++line) {
        const int place = int(line % 6);
        if (place == 0) {
            text += "## Release\n";
        } else if (place == 5) {
            text += "\n";
        } else {
            text += place == 2 ? "- [x] " : "- [ ] ";
            text += verbs[pick(std::size(verbs))];
            text += " the ";
            text += things[pick(std::size(things))];
            text += " for ";
            text += whom[pick(std::size(whom))];
            text += ' ';
            text += QByteArray::number(line);
            text += place == 3 ? " #p2\n" : "\n";
        }
    }
    return text;
}

// The short lines again in Russian: two bytes a letter in UTF-8, so the decoded text needs about
// as many bytes as the file, not twice as many.
inline QByteArray notesInRussian(qint64 size)
{
    static const char* const lines[] = {
        "## \u0417\u0430\u043c\u0435\u0442\u043a\u0438 \u0437\u0430 \u043d\u0435\u0434\u0435"
        "\u043b\u044e\n",
        "\u041d\u0435\u0441\u043a\u043e\u043b\u044c\u043a\u043e \u0441\u043b\u043e\u0432 "
        "\u043e \u0442\u043e\u043c, \u0447\u0442\u043e \u0431\u044b\u043b\u043e \u0438 \u0447"
        "\u0442\u043e \u0431\u0443\u0434\u0435\u0442 \u0434\u0430\u043b\u044c\u0448\u0435 "
        "\u0432 \u043f\u0440\u043e\u0435\u043a\u0442\u0435.\n",
        "- \u043c\u044b\u0441\u043b\u044c, \u0432\u044b\u0441\u043a\u0430\u0437\u0430\u043d"
        "\u043d\u0430\u044f \u043c\u0438\u043c\u043e\u0445\u043e\u0434\u043e\u043c, \u0441"
        "\u043e \u0441\u0441\u044b\u043b\u043a\u043e\u0439 [[link]] \u043d\u0430 \u0434\u0440"
        "\u0443\u0433\u0443\u044e \u0441\u0442\u0440\u0430\u043d\u0438\u0446\u0443\n",
        "- [ ] \u043d\u0430\u043f\u0438\u0441\u0430\u0442\u044c \u043a\u043e\u043c\u0430"
        "\u043d\u0434\u0435 \u043e \u0432\u044b\u043f\u0443\u0441\u043a\u0435 #todo\n",
        "\n",
        "\u0414\u043b\u0438\u043d\u043d\u044b\u0439 \u0430\u0431\u0437\u0430\u0446, \u043a"
        "\u043e\u0442\u043e\u0440\u044b\u0439 \u0442\u044f\u043d\u0435\u0442\u0441\u044f "
        "\u0434\u043e\u043b\u0433\u043e, \u043a\u0430\u043a \u044d\u0442\u043e \u0447\u0430"
        "\u0441\u0442\u043e \u0431\u044b\u0432\u0430\u0435\u0442 \u0441 \u0437\u0430\u043c"
        "\u0435\u0442\u043a\u0430\u043c\u0438, \u043a\u043e\u0433\u0434\u0430 \u0437\u0430"
        "\u043f\u0438\u0441\u044b\u0432\u0430\u0435\u0448\u044c \u0432\u0441\u0451, \u0447"
        "\u0442\u043e \u043f\u0440\u0438\u0448\u043b\u043e \u0432 \u0433\u043e\u043b\u043e"
        "\u0432\u0443 \u0437\u0430 \u0432\u0440\u0435\u043c\u044f \u0432\u0441\u0442\u0440"
        "\u0435\u0447\u0438.\n",
    };
    return repeatedLines(size, lines, std::size(lines));
}

}  // namespace quorlen::test
