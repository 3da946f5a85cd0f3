#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

namespace quorlen {

// The marker line of a copy: "␣⌘ " and a kind word, then fields separated by " · " (a
// sender, a date, and last "in " with the folder the copy belongs to). The one reader and
// writer of that line's format.
struct CopyMarker {
    QString kind;
    std::optional<QString> sender;
    std::optional<QString> date;   // as written: four digits, "-", two digits, "-", two digits
    std::optional<QString> scope;  // a project's name or a folder path, possibly "~/..."

    static inline const QString prefix = QStringLiteral("\u2423\u2318");
    static inline const QString copy = QStringLiteral("Copy");
    static inline const QString questions = QStringLiteral("Questions");
    static inline const QString agents = QStringLiteral("Agents");

    // The line only files the copy and is no part of its content.
    bool isFilingOnly() const { return kind == copy; }

    // The marker of the text's first non-blank line, or none.
    static std::optional<CopyMarker> parse(QStringView text);
    // The text without a "Copy" marker line and the blank lines around it; others unchanged.
    static QString removingFilingLine(QStringView text);
    // Whether a scope is a folder path ("/...", "~" or "~/...") rather than a name.
    static bool isPath(QStringView scope);
    // The path with a leading "~" replaced by the home folder and trailing slashes removed.
    static QString expand(QStringView path, QStringView home);

    bool operator==(const CopyMarker&) const = default;

private:
    // The UTF-16 range (start, end) of the first line holding a non-white-space character,
    // without its line end.
    static std::optional<std::pair<qsizetype, qsizetype>> firstLine(QStringView text);
    static std::optional<CopyMarker> parseLine(QStringView line);
};

}  // namespace quorlen
