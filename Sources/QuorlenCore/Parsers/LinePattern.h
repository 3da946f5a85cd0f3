#pragma once

#include "Tags/Priority.h"

#include <QRegularExpression>
#include <QString>

#include <expected>
#include <optional>

namespace quorlen {

// A user's regular expression for the task lines of a custom format. It must hold a group named
// "text" (the task's text); optional groups "done" (a done mark) and "priority" add status and
// priority. A LinePattern exists only for a source that compiles and has a "text" group.
class LinePattern {
public:
    // Why a source cannot be a pattern.
    struct Problem {
        enum class Kind { invalid, missingTextGroup };
        Kind kind = Kind::invalid;
        QString message;  // for `invalid`: the engine's description of the failure

        static Problem invalid(QString message) { return {Kind::invalid, std::move(message)}; }
        static Problem missingTextGroup() { return {Kind::missingTextGroup, {}}; }
        bool operator==(const Problem&) const = default;
    };

    // What one line's match gave.
    struct Match {
        struct Done {
            qsizetype lower = 0;  // UTF-16 offsets of the group within the line, half-open
            qsizetype upper = 0;
            QString value;
            bool operator==(const Done&) const = default;
        };

        QString text;                      // the "text" group, untrimmed
        std::optional<Done> done;          // when the "done" group took part
        std::optional<Priority> priority;  // when the "priority" group took part and names one

        // A done group that holds something other than whitespace.
        bool isDone() const;
        bool operator==(const Match&) const = default;
    };

    // The pattern compiled for matching lines; made once per file read. Matching is bounded, so
    // an expression that backtracks catastrophically gives no match instead of hanging.
    struct Expression {
        QRegularExpression whole;     // the source anchored at both ends of the line
        QRegularExpression anywhere;  // the source, for the first match anywhere
    };

    static std::expected<LinePattern, Problem> make(const QString& source);

    const QString& source() const { return m_source; }
    Expression compiled() const;

    // The whole line when the expression matches it whole, else the first match anywhere; none
    // when neither matches (a match error counts as no match) or the "text" group took no part.
    static std::optional<Match> match(const QString& line, const Expression& expression);

    bool operator==(const LinePattern&) const = default;

private:
    explicit LinePattern(QString source) : m_source(std::move(source)) {}

    QString m_source;
};

}  // namespace quorlen
