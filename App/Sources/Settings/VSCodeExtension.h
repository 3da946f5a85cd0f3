#pragma once

#include "Settings/IntegrationStatus.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <vector>

namespace quorlen {

// The editor extension of the VS Code family: where each editor keeps its extensions, which
// version this build offers, and how versions read and compare.
namespace VSCodeExtension {

struct EditorFolder {
    QString name;
    QString folder;  // under the home folder
};

const std::vector<EditorFolder>& editors();
// The version this build offers: 0.11.1.
const std::vector<int>& offered();
QUrl page();

// The leading run of digits and points, split at the points, each piece read as a number:
// "0.10.9-universal" is [0, 10, 9]; text that starts with a letter is [].
std::vector<int> version(const QString& text);
// Lexicographic: at the first difference the smaller is older; a shorter equal prefix is older.
bool older(const std::vector<int>& a, const std::vector<int>& b);
// "A", "A and B", "A, B, and C".
QString joined(const QStringList& names);
// The extension's state across the editors under `home`; none when sandboxed.
std::optional<IntegrationStatus> status(const QString& home, bool sandboxed);

}  // namespace VSCodeExtension

}  // namespace quorlen
