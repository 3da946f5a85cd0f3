#pragma once

#include "Settings/IntegrationStatus.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace quorlen {

// The coding agent's plugin: whether the agent's plugin list holds it and at which version,
// and the Terminal steps that install or update it from the download.
namespace ClaudeCodePlugin {

struct State {
    bool installed = false;
    bool upToDate = false;
    std::optional<IntegrationStatus> status;
    friend bool operator==(const State&, const State&) = default;
};

// The version this build offers, as it is written in the download's name.
QString offered();
QString archiveName();
// The SHA-256 of the offered download, in hex; the steps refuse any other file.
QString archiveSha256();
QUrl page();
QUrl download();

// The plugin's state from the agent's plugin list under `home`.
State state(const QString& home, bool sandboxed);
// The first line of the steps: check the download in `downloads` against `sha256`, unpack it
// into a fresh temporary folder, insist that it holds the plugin's one folder and nothing
// else, and move that folder into the home folder (replacing the old one when updating).
QString fetch(bool update, const QString& downloads, const QString& sha256 = archiveSha256());
// The three lines the copy button puts on the clipboard, with no final line break.
QString steps(bool update, const QString& downloads, const QString& sha256 = archiveSha256());

}  // namespace ClaudeCodePlugin

}  // namespace quorlen
