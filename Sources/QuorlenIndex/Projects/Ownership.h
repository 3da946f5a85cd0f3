#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace quorlen {

// Whether a project counts as the user's own work, and why.
struct Ownership {
    // The project's remote has the same owner as the containing project's.
    struct SameOwner {
        QString owner;
        bool operator==(const SameOwner&) const = default;
    };
    // Commits were made in this clone.
    struct CommitsHere {
        qint64 count = 0;
        bool operator==(const CommitsHere&) const = default;
    };
    // The remote belongs to someone else (none when its owner cannot be read).
    struct OtherOwner {
        std::optional<QString> owner;
        bool operator==(const OtherOwner&) const = default;
    };
    struct TopLevel {
        bool operator==(const TopLevel&) const = default;
    };
    struct NoRemote {
        bool operator==(const NoRemote&) const = default;
    };
    using Reason = std::variant<SameOwner, CommitsHere, OtherOwner, TopLevel, NoRemote>;

    // Reads the lower-cased owner of a hosted remote; none for a local path. The git reader
    // supplies it.
    using OwnerOf = std::function<std::optional<QString>(const QString& remote)>;

    bool isYours = true;
    Reason reason = TopLevel{};
    bool overridden = false;

    // A project that lies in no other project.
    static const Ownership top;

    // The inferred ownership of a project inside another; never overridden.
    static Ownership infer(const std::optional<QString>& remote,
                           const std::optional<QString>& parentRemote, qint64 localCommits,
                           const OwnerOf& ownerOf);

    // The inferred ownership with the user's override applied: an override that differs from
    // the inferred answer replaces it and marks it overridden; the reason stays.
    Ownership overriddenBy(std::optional<bool> yours) const;

    bool operator==(const Ownership&) const = default;
};

}  // namespace quorlen
