#pragma once

#include <QSettings>
#include <QString>

namespace quorlen {

class SettingsWriter;

// A QSettings format that keeps its file as one JSON object, so Booleans, numbers, strings,
// lists and dictionaries read back with the type they were written with (the INI format turns
// every value into a string). Keys are written exactly as given, dots included.
namespace JsonSettingsFormat {

// The registered format; registered on first use.
QSettings::Format format();

// The settings file at `path` in this format, saved off the calling thread by the shared
// settings writer.
QSettings* open(const QString& path);
// The same, saved by the given writer.
QSettings* open(const QString& path, SettingsWriter& writer);

}  // namespace JsonSettingsFormat

}  // namespace quorlen
