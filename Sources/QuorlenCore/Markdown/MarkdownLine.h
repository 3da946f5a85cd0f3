#pragma once

#include "Markdown/Boxed.h"
#include "Markdown/TagList.h"
#include "Tags/Tag.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace quorlen {

// One line of a Markdown file, classified once: where it lies, and for body lines whether it is
// an ATX heading or a list item (with its checkbox) and which tags it carries. Front-matter and
// code lines carry none of these, so nothing inside them is ever read as a task.
struct MarkdownLine {
    enum class Region : quint8 { body, frontMatter, code };

    struct Heading {
        int level = 1;  // 1 to 6, the number of "#"
        QString text;   // without the markers and any closing sequence
        bool operator==(const Heading&) const = default;
    };

    // The box of a list item: "[ ]" is open; "[x]", "[X]" and "[-]" are done; any other
    // mark is kept as it is.
    struct Checkbox {
        enum class Kind { other, open, done };

        Kind kind = Kind::open;
        QString mark;  // the mark character, set only for `other`

        Checkbox(Kind kind) : kind(kind) {}  // NOLINT: implicit on purpose
        // The box that a mark character (the character between the brackets) stands for.
        explicit Checkbox(QStringView mark);

        bool isDone() const { return kind == Kind::done; }
        bool operator==(const Checkbox&) const = default;
    };

    struct ListItem {
        int indent = 0;        // leading blanks: a space counts 1, a tab 4
        bool ordered = false;  // "1." or "1)" rather than "-", "*" or "+"
        std::optional<Checkbox> checkbox;
        qsizetype contentOffset = 0;              // UTF-16 offset where the item's text starts
        std::optional<qsizetype> checkboxOffset;  // UTF-16 offset of the box's mark
        bool operator==(const ListItem&) const = default;
    };

    // A big file has hundreds of thousands of lines and few of them are headings, list items or
    // carry tags: those facts are boxed, so a plain line costs little beside its text.
    qsizetype index = 0;  // 0-based line index in its document
    QString text;         // exactly as in the file, without the terminator
    Boxed<Heading> heading;
    Boxed<ListItem> listItem;  // only when the line is no heading
    TagList tags;              // body lines only, in line order
    Region region = Region::body;

    MarkdownLine() = default;
    // Heading, list item and tags are read only for body lines.
    MarkdownLine(qsizetype index, QString text, Region region);

    static std::optional<Heading> parseHeading(QStringView text);
    static std::optional<ListItem> parseListItem(QStringView text);

    // The heading's text; for a list item the text from its content offset, untrimmed;
    // otherwise the trimmed text.
    QString content() const;
    bool isBody() const { return region == Region::body; }
    // Only whitespace (or nothing).
    bool isBlank() const;

    bool operator==(const MarkdownLine&) const = default;
};

}  // namespace quorlen
