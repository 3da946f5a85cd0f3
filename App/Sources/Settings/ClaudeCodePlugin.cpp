/*
 * Reads Claude Code's list of installed plugins to report the state of the Quorlen plugin, and
 * composes the terminal commands that install or update it. Nothing is run or downloaded here:
 * fetch() and steps() only return text for the user to run. offered() is the base for the rest,
 * since the archive name, the download address and the check for an older version all follow from
 * it.
 */
#include "Settings/ClaudeCodePlugin.h"

#include "Settings/VSCodeExtension.h"
#include "Welcome/BuildInfo.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

const ClaudeCodePlugin::State notInstalled{false, false,
                                           IntegrationStatus{StatusDot::Kind::off, std::nullopt}};

// A text for the shell, single-quoted.
QString quoted(const QString& text)
{
    QString inner = text;
    // Nothing can be escaped inside single quotes, so each quote closes the text, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    inner.replace(u"'"_s, u"'\\''"_s);
    return u"'"_s + inner + u"'"_s;
}

QString written(const std::vector<int>& version)
{
    QStringList pieces;
    for (const int piece : version) pieces << QString::number(piece);
    return pieces.join(u'.');
}

}  // namespace

QString ClaudeCodePlugin::offered()
{
    return u"0.3.1"_s;
}

QString ClaudeCodePlugin::archiveName()
{
    return u"quorlen-claude-code-"_s + offered() + u".zip"_s;
}

QString ClaudeCodePlugin::archiveSha256()
{
    // The published download's digest; it changes with the offered version, so the release
    // build gives it.
    return QString::fromLatin1(BuildInfo::claudePluginSha256);
}

QUrl ClaudeCodePlugin::page()
{
    return QUrl(u"https://quorlen.app/help/claude-code/"_s);
}

QUrl ClaudeCodePlugin::download()
{
    return QUrl(u"https://quorlen.app/help/downloads/"_s + archiveName());
}

// Reports whether the plugin is listed and whether it is at least the offered version. A file that
// is absent, unreadable or of another shape counts as not installed, so no error is raised.
ClaudeCodePlugin::State ClaudeCodePlugin::state(const QString& home, bool sandboxed)
{
    // In a sandbox the file is not looked at, so there is no status at all, which differs from the
    // "off" status of notInstalled.
    if (sandboxed) return State{false, false, std::nullopt};
    QFile file(home + u"/.claude/plugins/installed_plugins.json"_s);
    if (!file.open(QIODevice::ReadOnly)) return notInstalled;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) return notInstalled;
    const QJsonValue plugins = document.object().value(u"plugins"_s);
    if (!plugins.isObject()) return notInstalled;
    const QJsonValue entries = plugins.toObject().value(u"quorlen@quorlen"_s);
    if (!entries.isArray()) return notInstalled;
    std::optional<std::vector<int>> newest;
    for (const QJsonValue& entry : entries.toArray()) {
        // An entry that is not an object rejects the whole list, while one that merely lacks a
        // version text is skipped.
        if (!entry.isObject()) return notInstalled;
        const QJsonValue version = entry.toObject().value(u"version"_s);
        if (!version.isString()) continue;
        const std::vector<int> read = VSCodeExtension::version(version.toString());
        // The plugin can be listed more than once, and the newest entry decides: 0.2.9 and 0.3.0
        // leave 0.3.0, shown as "Version 0.3.0; 0.3.1 is available".
        if (!newest || VSCodeExtension::older(*newest, read)) newest = read;
    }
    if (!newest) return notInstalled;
    const QString detail = u"Version "_s + written(*newest);
    if (VSCodeExtension::older(*newest, VSCodeExtension::version(offered())))
        return State{true, false,
                     IntegrationStatus{StatusDot::Kind::warn,
                                       detail + u"; "_s + offered() + u" is available"_s}};
    return State{true, true, IntegrationStatus{StatusDot::Kind::on, detail}};
}

QString ClaudeCodePlugin::fetch(bool update, const QString& downloads, const QString& sha256)
{
    // Run by the user in a terminal: the script is one single-quoted argument, the Downloads
    // folder is passed to it as $1, and nothing outside the plugin's own folder is touched.
    const QString refuse =
        u"{ echo \"Not the Quorlen for Claude Code download: nothing was "
        u"changed.\" >&2; exit 1; }"_s;
    // The checks run from cheap to costly, each ending the script on failure: the file exists, its
    // digest matches, every archive path starts with the plugin's folder, none contains "../", and
    // the unpacked result is that one folder alone. sha256sum -c expects the digest, two spaces
    // and the file name. Unpacking goes to a temporary folder, which the trap removes however the
    // script ends.
    QString script =
        u"set -e; f="_s + archiveName() +
        u"; cd \"$1\" 2>/dev/null && [ -f \"$f\" ] || { echo \"No Quorlen for Claude Code download "
        u"found in "
        u"Downloads.\" >&2; exit 1; }; echo \""_s +
        sha256 + u"  $f\" | sha256sum -c --status - || "_s + refuse +
        u"; if unzip -Z1 \"$f\" | grep -v -e \"^quorlen-claude-code/\" >/dev/null; then "_s +
        refuse + u"; fi; if unzip -Z1 \"$f\" | grep -q \"\\.\\./\"; then "_s + refuse +
        u"; fi; t=$(mktemp -d); trap \"rm -rf \\\"\\$t\\\"\" EXIT; unzip -q \"$f\" -d \"$t\"; [ "
        u"\"$(ls -A \"$t\")\" = "
        u"quorlen-claude-code ] && [ -d \"$t/quorlen-claude-code\" ] || "_s +
        refuse + u"; "_s;
    // The old copy is removed only after every check has passed, so a refused download leaves it
    // in place. A first install stops instead if the folder exists, as it may hold something the
    // user wants to keep.
    if (update)
        script += u"rm -rf \"$HOME/quorlen-claude-code\"; "_s;
    else
        script +=
            u"[ ! -e \"$HOME/quorlen-claude-code\" ] || { echo \"$HOME/quorlen-claude-code "
            u"is there already: use the update steps.\" >&2; exit 1; }; "_s;
    script += u"mv \"$t/quorlen-claude-code\" \"$HOME/\""_s;
    // After sh -c, the first argument becomes $0, so the extra "sh" fills that place and the
    // Downloads folder arrives as $1. Quoting it lets the path contain spaces or quotes.
    return u"sh -c "_s + quoted(script) + u" sh "_s + quoted(downloads);
}

// Adds the claude commands after the fetch command, each on its own line. The marketplace is added
// from ~/quorlen-claude-code, the folder fetch() moves into place, so the two paths must stay the
// same.
QString ClaudeCodePlugin::steps(bool update, const QString& downloads, const QString& sha256)
{
    QString text = fetch(update, downloads, sha256);
    if (update)
        text +=
            u"\nclaude plugin marketplace update quorlen\nclaude plugin update quorlen@quorlen"_s;
    else
        text +=
            u"\nclaude plugin marketplace add ~/quorlen-claude-code\nclaude plugin install "
            u"quorlen@quorlen"_s;
    return text;
}

}  // namespace quorlen
