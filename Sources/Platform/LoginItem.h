#pragma once

#include <QString>

#include <expected>

namespace quorlen {

// Starting the application at login, through an XDG autostart entry
// ("$XDG_CONFIG_HOME/autostart/<name>.desktop").
namespace LoginItem {

// The entry's path for an application named `name` (lower case, no extension).
QString path(const QString& name);
// Whether the entry exists and is not switched off inside ("Hidden=true").
bool enabled(const QString& name);
// Writes the entry starting `program`, or removes it. Errors are the system's description.
std::expected<void, QString> setEnabled(const QString& name, const QString& program, bool on);

}  // namespace LoginItem

}  // namespace quorlen
