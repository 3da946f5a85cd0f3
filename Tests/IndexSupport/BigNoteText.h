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

// A task list: sections of checkbox items, most open, some done, one with a tag.
inline QByteArray tasksOfAList(qint64 size)
{
    static const char* const lines[] = {
        "## Release\n",
        "- [ ] update the changelog for the new version\n",
        "- [x] tag the release branch\n",
        "- [ ] write the announcement for the mailing list #p2\n",
        "- [ ] check the download links on the site\n",
        "\n",
    };
    return repeatedLines(size, lines, std::size(lines));
}

}  // namespace quorlen::test
