#pragma once

#include "Tags/Priority.h"

#include <QSet>
#include <QString>
#include <QStringView>

#include <optional>

namespace quorlen {

// What a tag means. Never stored: always derived again from a tag's lower-cased name.
class TagRole {
public:
    enum class Kind {
        priority,
        todo,
        todone,
        idea,
        principle,
        bug,
        focus,
        snooze,
        fail,
        triage,
        category
    };

    // A role without a priority. `Kind::priority` needs the priority constructor: given
    // alone it falls back to `category`, so a priority role always carries its priority.
    constexpr TagRole(Kind kind)
        : m_kind(kind == Kind::priority ? Kind::category : kind) {}  // NOLINT
    constexpr TagRole(Priority priority)
        : m_kind(Kind::priority), m_priority(priority) {}                         // NOLINT
    constexpr TagRole(Priority::Value priority) : TagRole(Priority(priority)) {}  // NOLINT

    // The role of a tag name; total (`category` at worst). Callers pass the lower-cased name;
    // the comparison itself is exact.
    static TagRole make(QStringView name);

    constexpr Kind kind() const { return m_kind; }
    // Set exactly for the priority role.
    constexpr std::optional<Priority> priority() const { return m_priority; }
    // Every role except `category` takes part in an item's life cycle.
    constexpr bool isLifecycle() const { return m_kind != Kind::category; }

    // "snooze", "snoozed" and "future".
    static const QSet<QString>& snoozeNames();

    constexpr bool operator==(const TagRole&) const = default;

private:
    Kind m_kind;
    std::optional<Priority> m_priority;
};

}  // namespace quorlen
