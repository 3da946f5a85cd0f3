#pragma once

#include "Sites/HugoReport.h"
#include "Sites/HugoServerFailure.h"
#include "Sites/HugoServerRemoved.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

namespace quorlen {

// `hugo server` as a site's local preview: its commands, and what it prints (the address it
// serves at, the line that tells why a run failed, its errors, removed features and version).
// Commands are words split at white space and are run as an argument list, never by a shell.
namespace HugoServer {

// "hugo server -D -F --renderToMemory".
const QString& defaultCommand();
// The two earlier default commands, oldest first.
const QStringList& oldDefaults();
// The folders Hugo mounts by itself ("content", "data", ...).
const QStringList& knownMountSources();

// A command's words: split at runs of white space, empty words dropped.
QStringList words(QStringView command);

// Whether a value may be placed in a preview command: only ASCII letters, digits and "._~-/",
// not starting with "-", and no "." or ".." path component. Anything else could be read as
// more words, another flag or shell syntax.
bool isSafeArgument(QStringView value);

// A line without terminal colour and cursor codes, trimmed.
QString plain(QStringView line);

// The address the server listens on, without path: "http://127.0.0.1:1313".
std::optional<QUrl> address(QStringView output);

// A page's address on a running server; `baseURL`'s path is the site's base path.
QUrl pageURL(const QUrl& server, const std::optional<QUrl>& baseURL, QStringView pagePath);

// The line that best tells why a run failed, paths inside `folder` made relative to it.
std::optional<QString> errorLine(QStringView output, const std::optional<QString>& folder);

// Whether a failed run lies with the command or with the site.
Failure failure(qint32 status, QStringView output);

// A `hugo server` command with a free port and a local base URL under `basePath` added. A
// base path holding anything `isSafeArgument` refuses gets no base URL rather than being
// pasted into the command.
QString prepared(QStringView command, QStringView basePath,
                 const std::function<std::optional<int>()>& freePort);

// The port a command names ("--port=n", or "-p", "-P" or "--port" and a number).
std::optional<int> port(QStringView command);
// Whether a command names a port ("-p", "--port" or "--port=...").
bool setsPort(QStringView command);

// A preview configuration file: "<name>.preview.<toml|yaml|yml|json>".
bool isPreviewConfig(QStringView fileName);
// The double-quoted `source` values of a TOML file that are not folders Hugo mounts itself.
QStringList mountSources(QStringView toml);
// The preview command for a preview configuration; none when either name holds anything
// `isSafeArgument` refuses (a comma would add a third file, a space another word).
std::optional<QString> command(QStringView config, QStringView preview);

// --- Reading Hugo's error output ---

// The error lines ("ERROR " or "Error: ", not Hugo's closing count) without their prefix.
QStringList errorLines(QStringView output);
// The full error text of a report.
QString errorText(QStringView output);
// What went wrong, each error line once, paths inside `folder` made relative to it.
std::vector<HugoReport::Problem> problems(QStringView output, const std::optional<QString>& folder);
// One error line as a problem: its place, its last cause and, for a removed feature, a
// headline.
HugoReport::Problem problem(QStringView line);
// The feature a "deprecated: ... and subsequently removed" error line names.
std::optional<Removed> removed(QStringView line);
// The removed features of an output, each name once (the first wins).
std::vector<Removed> removedIn(QStringView output);
// Hugo's version from its version line: "v0.111.3+extended linux/amd64".
std::optional<QString> version(QStringView output);

}  // namespace HugoServer
}  // namespace quorlen
