#pragma once

#include <QSettings>
#include <QString>

namespace quorlen {

// A QSettings format that keeps its file as one JSON object, so Booleans, numbers, strings,
// lists and dictionaries read back with the type they were written with (the INI format turns
// every value into a string). Keys are written exactly as given, dots included.
namespace JsonSettingsFormat {

// The registered format; registered on first use.
QSettings::Format format();

// The settings file at `path` in this format.
QSettings* open(const QString& path);

}  // namespace JsonSettingsFormat

}  // namespace quorlen
