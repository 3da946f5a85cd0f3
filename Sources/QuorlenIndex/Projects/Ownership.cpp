/*
 * Decides ownership from git facts, the first rule that fits winning, and then lets the user's own
 * answer replace the result.
 */
#include "Projects/Ownership.h"

namespace quorlen {

const Ownership Ownership::top{true, Ownership::TopLevel{}, false};

Ownership Ownership::infer(const std::optional<QString>& remote,
                           const std::optional<QString>& parentRemote, qint64 localCommits,
                           const OwnerOf& ownerOf)
{
    if (!remote) return {true, NoRemote{}, false};
    // Without an `ownerOf` there is no owner, so the same-owner test is skipped and the call for
    // the parent's remote is never made on an empty function.
    const std::optional<QString> owner = ownerOf ? ownerOf(*remote) : std::nullopt;
    if (owner && parentRemote) {
        const std::optional<QString> parentOwner = ownerOf(*parentRemote);
        if (parentOwner && *parentOwner == *owner) return {true, SameOwner{*owner}, false};
    }
    if (localCommits > 0) return {true, CommitsHere{localCommits}, false};
    return {false, OtherOwner{owner}, false};
}

Ownership Ownership::overriddenBy(std::optional<bool> yours) const
{
    if (!yours || *yours == isYours) return *this;
    return {*yours, reason, true};
}

}  // namespace quorlen
