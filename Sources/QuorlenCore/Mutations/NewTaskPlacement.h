#pragma once

#include "Text/JsonValue.h"

#include <QHashFunctions>
#include <QString>

#include <expected>

namespace quorlen::NewTask {

// Where a new task goes in a task file: under a level-2 section named by its heading text,
// under a heading of any level (where it was last seen and its whole line as written), or at
// the top of the file before its first section.
struct Placement {
    enum class Kind { section, heading, top };

    Kind kind = Kind::top;
    QString name;        // section: the section heading's text
    qsizetype line = 0;  // heading: the 0-based line where the heading was last seen
    QString text;        // heading: the whole text of the heading's line, hashes included

    static Placement section(QString name) { return {Kind::section, std::move(name), 0, {}}; }
    static Placement heading(qsizetype line, QString text)
    {
        return {Kind::heading, {}, line, std::move(text)};
    }
    static Placement top() { return {}; }

    // {"section":{"_0":name}}, {"heading":{"line":n,"text":s}} or {"top":{}}.
    JsonValue toJson() const;
    // Exactly one of the keys "top", "section" and "heading" (other keys are ignored).
    static std::expected<Placement, QString> fromJson(const JsonValue& json);

    bool operator==(const Placement&) const = default;
};

inline size_t qHash(const Placement& placement, size_t seed = 0) noexcept
{
    return qHashMulti(seed, static_cast<int>(placement.kind), placement.name, placement.line,
                      placement.text);
}

}  // namespace quorlen::NewTask
