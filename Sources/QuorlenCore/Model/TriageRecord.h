#pragma once

#include "Model/TriageChoice.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace quorlen {

// What was decided about a triaged idea, written on the idea's own line so the file alone
// says it: " → Phase 3" (planned into a phase), " → Future" (later) or the text struck through
// (dropped).
class TriageRecord {
public:
    enum class Kind { planned, later, dropped };

    // `phase` is the phase's record text, such as "Phase 3" or "Sorted".
    static TriageRecord planned(QString phase)
    {
        return TriageRecord(Kind::planned, std::move(phase));
    }
    static TriageRecord later() { return TriageRecord(Kind::later, {}); }
    static TriageRecord dropped() { return TriageRecord(Kind::dropped, {}); }

    Kind kind() const { return m_kind; }
    // The payload of a planned record; empty for the others.
    const QString& phase() const { return m_phase; }
    TriageChoice choice() const;
    // Where the idea went, as shown: the phase, "Future" or "Drop".
    QString place() const;

    // The record one line's text (without terminator) carries, or none. An arrow record wins
    // over strike-through.
    static std::optional<TriageRecord> read(QStringView line);
    // The line's new text with `record` in place of any earlier one; none clears it.
    static QString writing(const std::optional<TriageRecord>& record, QStringView line);
    // The idea's display text: without record, strike-through, list marker, box and tags.
    static QString itemText(QStringView line);

    bool operator==(const TriageRecord&) const = default;

private:
    TriageRecord(Kind kind, QString phase) : m_kind(kind), m_phase(std::move(phase)) {}

    Kind m_kind;
    QString m_phase;
};

}  // namespace quorlen
