#pragma once

#include "Clipboard/ClipTransform.h"
#include "Model/WellKnownFile.h"
#include "Paths/RootPath.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorlen {

// The stored forms of the settings that are more than one plain value. Maps keyed by a
// `RootPath` are JSON arrays that alternate key objects and values; sets of `RootPath` are
// JSON arrays of key objects. Reading is all or nothing: data that is missing or does not decode
// whole reads as empty.
namespace SettingsValues {

QHash<RootPath, QString> rootPathStrings(const std::optional<QByteArray>& data);
QHash<RootPath, bool> rootPathFlags(const std::optional<QByteArray>& data);
QSet<RootPath> rootPathSet(const std::optional<QByteArray>& data);

// The JSON text of each form; none when it cannot be encoded.
std::optional<QByteArray> encode(const QHash<RootPath, QString>& map);
std::optional<QByteArray> encode(const QHash<RootPath, bool>& map);
std::optional<QByteArray> encode(const QSet<RootPath>& set);

// Sets of enumeration cases stored as lists of raw values; names that match no case are
// dropped on reading, and lists are written sorted ascending.
QSet<WellKnownFile> wellKnownFiles(const QStringList& raw);
QStringList rawList(const QSet<WellKnownFile>& files);
ClipTransformSet clipTransforms(const QStringList& raw);
QStringList rawList(const ClipTransformSet& transforms);

// The older shared preview command, when it is one the user chose (not empty and not one of
// the commands the application itself used as the default).
std::optional<QString> sharedPreview(const std::optional<QString>& stored);

}  // namespace SettingsValues

}  // namespace quorlen
