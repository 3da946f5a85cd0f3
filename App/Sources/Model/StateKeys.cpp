/*
 * Filters the state-key table by kind, and by owner when one is given, into a list of key names in
 * the table's order.
 */
#include "Model/StateKeys.h"

namespace quorlen::StateKeys {

QStringList named(StateKey::Kind kind)
{
    QStringList names;
    for (const StateKey& key : table)
        if (key.kind == kind) names << key.text();
    return names;
}

QStringList named(StateKey::Kind kind, StateKey::Owner owner)
{
    QStringList names;
    for (const StateKey& key : table)
        if (key.kind == kind && key.owner == owner) names << key.text();
    return names;
}

}  // namespace quorlen::StateKeys
