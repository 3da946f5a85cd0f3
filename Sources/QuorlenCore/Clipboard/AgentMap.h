#pragma once

#include "Clipboard/CopyMarker.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace quorlen {

// A map of the coding-agent sessions a user runs at once, copied by one of them: sessions
// grouped by place (a project folder), each with its role, its lane and what it hands off to
// another. The copy's marker line has the kind "Agents". Indentation carries no meaning.
struct AgentMap {
    struct Handoff {
        QString to;
        QString what;  // possibly empty
        bool operator==(const Handoff&) const = default;
    };
    struct Session {
        QString name;
        QString role;  // possibly empty
        std::optional<QString> lane;
        std::vector<Handoff> handoffs;
        bool operator==(const Session&) const = default;
    };
    struct Place {
        QString name;
        std::optional<QString> path;  // as written, "~" included
        std::vector<Session> sessions;
        // The session's name without this place's name and a space in front.
        QString shortName(QStringView session) const;
        bool operator==(const Place&) const = default;
    };

    CopyMarker marker;
    std::vector<Place> places;  // never empty; every place has a session

    static std::optional<AgentMap> parse(QStringView text);
    qsizetype sessionCount() const;
    // "3 sessions in 2 places".
    QString summary() const;

    // The rest of a handoff line ("→ ..." or "-> ..."), trimmed.
    static std::optional<QString> handoff(QStringView line);
    // The rest of a session line ("- ", "* " or "• " first), trimmed.
    static std::optional<QString> bullet(QStringView line);
    // A place line: "name (path)" or a name.
    static Place place(QStringView line);

    bool operator==(const AgentMap&) const = default;
};

}  // namespace quorlen
