#pragma once

#include "Model/SnoozeDay.h"
#include "Model/TestState.h"
#include "Model/TriageRecord.h"
#include "Tags/Priority.h"

#include <optional>

namespace quorlen {

// A request to change one task line, compared by value.
class Mutation {
public:
    enum class Kind {
        setPriority,  // `priority()`; none takes the priority away
        snooze,       // `until()`; none snoozes with no date
        setTest,      // `testState()`
        setTriage,    // `triage()`; none clears the record
        complete,
        completeInPost,  // complete a task kept in a post's comment, removing it there if it can
        reopen,
        unsnooze,
        focus,
        unfocus,
        makeTask,
    };

    static Mutation setPriority(std::optional<Priority> priority)
    {
        Mutation m(Kind::setPriority);
        m.m_priority = priority;
        return m;
    }
    static Mutation snooze(std::optional<SnoozeDay> until)
    {
        Mutation m(Kind::snooze);
        m.m_until = until;
        return m;
    }
    static Mutation setTest(TestState state)
    {
        Mutation m(Kind::setTest);
        m.m_testState = state;
        return m;
    }
    static Mutation setTriage(std::optional<TriageRecord> record)
    {
        Mutation m(Kind::setTriage);
        m.m_triage = std::move(record);
        return m;
    }
    static Mutation complete() { return Mutation(Kind::complete); }
    static Mutation completeInPost() { return Mutation(Kind::completeInPost); }
    static Mutation reopen() { return Mutation(Kind::reopen); }
    static Mutation unsnooze() { return Mutation(Kind::unsnooze); }
    static Mutation focus() { return Mutation(Kind::focus); }
    static Mutation unfocus() { return Mutation(Kind::unfocus); }
    static Mutation makeTask() { return Mutation(Kind::makeTask); }

    Kind kind() const { return m_kind; }
    // The payloads; each is set only by its own case.
    const std::optional<Priority>& priority() const { return m_priority; }
    const std::optional<SnoozeDay>& until() const { return m_until; }
    TestState testState() const { return m_testState; }
    const std::optional<TriageRecord>& triage() const { return m_triage; }

    bool operator==(const Mutation&) const = default;

private:
    explicit Mutation(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    std::optional<Priority> m_priority;
    std::optional<SnoozeDay> m_until;
    TestState m_testState = TestState::notRun;
    std::optional<TriageRecord> m_triage;
};

}  // namespace quorlen
