#pragma once

#include <QString>
#include <QVariant>

namespace quorlen {

// What the settings say about this build: its version line and whether it is a beta, from the
// values the build wrote in (a missing or non-text value reads as unknown).
namespace BuildFacts {

// "Version " + short version + " (" + build + ")", "?" for each part that is missing or not a
// text.
QString version(const QVariant& shortVersion, const QVariant& build);
// Only the text "YES", exactly, marks a beta.
bool isBeta(const QVariant& flag);

// This build's version line and beta flag, worked out once.
const QString& currentVersion();
bool currentIsBeta();

}  // namespace BuildFacts

}  // namespace quorlen
