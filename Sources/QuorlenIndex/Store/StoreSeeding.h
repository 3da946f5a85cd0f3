#pragma once

#include "Store/Database.h"
#include "Store/DatabaseError.h"

#include <QDateTime>

#include <expected>

namespace quorlen {

// Fills the open-items seen marks from the items already indexed, so items that were open
// before the marks existed are not all taken for new ones.
struct StoreSeeding {
    enum class Kinds { ideas, allButIdeas };

    // Inserts (keeping any existing row) one mark per open item of the chosen kinds, all with
    // the time `now` and marked as made at the first reading. A payload that is not valid JSON
    // fails the whole seeding.
    static std::expected<void, DatabaseError> seedIdeaSeen(Database& db, Kinds kinds,
                                                           const QDateTime& now);
};

}  // namespace quorlen
