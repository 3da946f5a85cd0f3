#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace quorlen {

// A path pattern as written in a folder's settings and ignore files: "*" runs within one folder,
// "**" runs across folders, "?" is one character other than "/". There are no character classes
// and no escapes. A pattern without "/" is matched against the file name only; one with "/" (a
// leading "/" anchors it at the top) against the whole relative path.
struct Glob {
    QString pattern;
    // Positions (code units) of "*" and "?" in the pattern that stand for themselves: ignore
    // rules escape them with a backslash, as git does, so an entry can name a folder "a*b" alone.
    std::vector<qsizetype> literal;

    Glob() = default;
    // The pattern is read once here, for what every match would otherwise find out again: a
    // walk tests each name it meets against every ignore rule. Set the two fields only here.
    explicit Glob(QString pattern, std::vector<qsizetype> literal = {});

    // Whether the glob matches a "/"-separated relative path. Characters are user-perceived
    // characters compared up to canonical equivalence, with letter case counting. Each call
    // decides every (pattern, subject) position pair at most once, so patterns with many stars
    // stay polynomial.
    bool matches(QStringView path) const;

    // The last non-empty "/"-component of a path, or the whole path when it has none.
    static QStringView fileName(QStringView path);

    bool operator==(const Glob&) const = default;

private:
    bool m_wholePath = false;  // the pattern holds a "/": it is matched against the whole path
    bool m_plain = true;       // literal runs and single stars only (see Glob.cpp)
};

}  // namespace quorlen
