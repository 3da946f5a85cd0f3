#pragma once

#include "Paths/RootPath.h"
#include "Projects/PickerEntry.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

namespace quorlen {

// The project picker's lists, worked out from plain values: the rows the keyboard walks and
// the lines drawn for them, with the All line, the "All projects" line, up to five of today's
// projects, one section per watched folder and their quiet folds.
namespace ProjectPicker {

// One line the keyboard can reach: an entry, the All line (no entry) or "All projects".
struct Row {
    std::optional<PickerEntry> entry;
    bool board = false;

    // "board", "all", or the entry's watched-folder id, "/" and path.
    QString id() const;
    bool operator==(const Row&) const = default;
};

// What the picker is drawn from.
struct Input {
    QString query;
    std::vector<PickerEntry> entries;  // in display order
    std::vector<RootPath> todayProjects;
    std::optional<RootPath> pick;
    bool onBoard = false;
    QString allTitle = QStringLiteral("All today");
    QSet<QString> quietOpen;  // the folders whose quiet fold is open
};

inline constexpr const char* boardTitle = "All projects";

// The query lower-cased and split at spaces, without empty pieces.
QStringList words(const QString& query);
// Every word occurs in the lower-cased name or in one of the lower-cased other names.
bool matches(const PickerEntry& entry, const QStringList& words);
// Today's projects that have an entry, without the picked one, at most five.
std::vector<PickerEntry> todayEntries(const Input& input);
std::vector<Row> rows(const Input& input);
// The distinct folders in order of first appearance.
QStringList folders(const std::vector<PickerEntry>& entries);

struct Line {
    qsizetype row = 0;  // its index in the row list
    QString name;
    QString detail;
    std::optional<ActivitySpan> span;
    int depth = 0;
    bool current = false;
    bool board = false;
    bool operator==(const Line&) const = default;
};
struct Heading {
    QString text;
    bool operator==(const Heading&) const = default;
};
struct QuietLine {
    QString folder;
    int count = 0;
    bool open = false;
    bool operator==(const QuietLine&) const = default;
};
struct Note {
    QString text;
    bool operator==(const Note&) const = default;
};
using Drawn = std::variant<Line, Heading, QuietLine, Note>;

// The drawn list over the row list.
std::vector<Drawn> list(const Input& input, const std::vector<Row>& rows);

// The leading inset of a line at a depth: 12 points and 14 per level, at most four levels.
int inset(int depth);

}  // namespace ProjectPicker

}  // namespace quorlen
