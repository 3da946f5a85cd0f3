#pragma once

#include "Open/Editor.h"
#include "Parsers/TaskFormat.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace quorlen {

// A watched folder's settings file `.quorlen.toml`, read from a small subset of TOML: top-level
// string arrays, an `editor` string and `[[tasks]]` tables. Reading never fails: what it does not
// understand it passes over, and a task table it cannot use is recorded with its problem.
struct RootConfig {
    // One `[[tasks]]` table as written, valid or not.
    struct TaskEntry {
        int line = 0;  // the header line, from 0
        std::optional<QString> glob;
        std::optional<QString> shape;  // as written
        std::optional<QString> kind;   // as written
        std::optional<QString> pattern;
        QMap<QString, int> lines;          // each key written in the table -> its last line
        std::optional<QString> problem;    // without the "tasks #n: " prefix
        std::optional<TaskFormat> format;  // none when the table has a problem

        // Whether choosing a shape can mend the table's problem.
        bool needsShape() const;
        // The line to show for the table's problem (from 0).
        int problemLine() const;

        bool operator==(const TaskEntry&) const = default;
    };

    // A value read after "=".
    struct Value {
        enum class Kind { string, array, other };
        Kind kind = Kind::other;
        QString string;     // for `string`
        QStringList array;  // for `array`

        static Value makeString(QString text) { return {Kind::string, std::move(text), {}}; }
        static Value makeArray(QStringList items) { return {Kind::array, {}, std::move(items)}; }
        static Value makeOther() { return {}; }
        bool operator==(const Value&) const = default;
    };

    QStringList ignore;
    std::vector<TaskFormat> tasks;
    QStringList promote;
    QStringList blogs;
    QStringList follow;
    QStringList notSites;
    std::optional<Editor> editor;
    QStringList problems;
    std::vector<TaskEntry> taskEntries;

    // Where the reader found the top-level settings: what the line-preserving editor needs to
    // change the lines the reader takes, and nothing else. Line indexes count from 0.
    struct Layout {
        struct Setting {
            qsizetype first = 0;  // the key's line
            qsizetype last = 0;   // the line that ends its value (an array's closing line)
            bool array = false;   // whether the reader read an array there
        };
        // Each top-level key: the last setting the reader read, and the last array it read.
        std::map<QString, Setting> lastSetting;
        std::map<QString, Setting> lastArray;
        // The first line the reader takes as a table header; none when it meets none.
        std::optional<qsizetype> firstHeader;
        // The key of an array still open at the end of the text, which took in every line after
        // its key's line; none when every array closes.
        std::optional<QString> openArray;
    };

    RootConfig() = default;
    // Reads the whole text of a settings file.
    static RootConfig parse(QStringView toml);
    // Reads the text as `parse` does, recording where the top-level settings stand.
    static Layout layout(QStringView toml);

    // The line without its comment: everything before the first "#" outside quotes.
    static QString stripComment(QStringView line);
    // Whether every "[" outside quotes has its "]" (depth 0 or less at the end). A backslash
    // inside double quotes protects the next character, as in the string reader.
    static bool bracketsClosed(QStringView text);
    // The first quoted string in the text and the rest after its closing quote; none when
    // there is no complete quoted string. In double quotes "\n" is a line feed, "\t" a tab,
    // "\uXXXX" and "\UXXXXXXXX" a Unicode scalar, and a backslash before any other character
    // stands for that character. Single-quoted strings have no escapes.
    static std::optional<std::pair<QString, QStringView>> scanString(QStringView text);
    // The value after "=": an array of the quoted strings after a leading "[", else the first
    // quoted string, else `other`.
    static Value value(QStringView text);

    bool operator==(const RootConfig&) const = default;
};

}  // namespace quorlen
