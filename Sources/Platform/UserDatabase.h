#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace quorlen {

// Reads the system's user database (the passwd entries).
namespace UserDatabase {

// The login shell of the user with this id, or nothing when there is no such user, the entry
// names no shell, or the database couldn't be read (logged).
std::optional<QString> loginShell(quint32 userId);
// The same for the user the process runs as.
std::optional<QString> loginShell();

}  // namespace UserDatabase
}  // namespace quorlen
