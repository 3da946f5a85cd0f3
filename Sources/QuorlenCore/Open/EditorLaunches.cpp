/*
 * Turns a request to open a path in an editor into an ordered list of launches. Depending on the
 * editor, the first is a link in its URL scheme or a command-line tool that can go to a line, and
 * the installed app follows as the last resort. Links pass through one of two helpers that encode
 * the path and check the result; when a query link is invalid, or a tool can't be used, the app is
 * all that remains.
 */
#include "Open/Editor.h"
#include "Open/PercentEncoding.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

using Item = std::pair<QString, QString>;

// "scheme://host?name=value&...", each value encoded for a query.
std::optional<QUrl> withQuery(const QString& base, const std::vector<Item>& items)
{
    // The base must carry no query yet, since the first item is joined with "?" and the later ones
    // with "&".
    QString text = base;
    QChar separator = u'?';
    for (const auto& [name, value] : items) {
        text += separator + name + u'=' +
                PercentEncoding::encoded(value, PercentEncoding::queryValueKeeps);
        separator = u'&';
    }
    // The values are already encoded, so strict parsing is used: it rejects a malformed link where
    // tolerant parsing would try to repair it.
    QUrl url = QUrl::fromEncoded(text.toUtf8(), QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    return url;
}

QUrl editorLink(const QString& scheme, const QString& path, const QString& suffix)
{
    // The suffix is added after encoding, which leaves the colons of ":12:1" as they are. The path
    // follows "file" directly, so it has to begin with "/" for the host to end there.
    const QString encoded = PercentEncoding::encoded(path, PercentEncoding::pathKeeps);
    QUrl url =
        QUrl::fromEncoded((scheme + u"://file"_s + encoded + suffix).toUtf8(), QUrl::StrictMode);
    // A path that doesn't make a valid link goes unencoded, as the system would take it.
    if (!url.isValid()) url = QUrl(scheme + u"://file"_s + path + suffix);
    return url;
}

}  // namespace

std::vector<Launch> launches(Editor editor, const QString& path, std::optional<int> line,
                             std::optional<int> column,
                             const std::function<bool(const QString&)>& cliAvailable,
                             bool sandboxed)
{
    const int col = column.value_or(1);
    const QString suffix = line ? QStringLiteral(":%1:%2").arg(*line).arg(col) : QString();
    // Every return below goes through this, which is what keeps the list from being empty and puts
    // the app last.
    const auto withApp = [](std::optional<Launch> first) {
        std::vector<Launch> list;
        if (first) list.push_back(std::move(*first));
        list.push_back(Launch::app());
        return list;
    };
    const auto queryLaunch = [](const QString& base,
                                const std::vector<Item>& items) -> std::optional<Launch> {
        if (auto url = withQuery(base, items)) return Launch::link(std::move(*url));
        return std::nullopt;
    };

    switch (editor) {
        case Editor::vscode:
        case Editor::cursor:
            return withApp(Launch::link(
                editorLink(editor == Editor::vscode ? u"vscode"_s : u"cursor"_s, path, suffix)));
        case Editor::windsurf:
        case Editor::vscodium:
        case Editor::zed: {
            // Without a line the app opens the file just as well, and in a sandbox no tool is
            // tried. Testing this first means cliAvailable isn't called for nothing.
            if (!line || sandboxed) return withApp(std::nullopt);
            const QString tool = editor == Editor::windsurf   ? QStringLiteral("windsurf")
                                 : editor == Editor::vscodium ? QStringLiteral("codium")
                                                              : QStringLiteral("zed");
            // An empty std::function throws when called, so a missing callback counts as a tool
            // that isn't there.
            if (!cliAvailable || !cliAvailable(tool)) return withApp(std::nullopt);
            // Zed takes "path:line:column" as a plain argument, while the VS Code family needs
            // "-g" before it to read the position.
            const QStringList arguments = editor == Editor::zed
                                              ? QStringList{path + suffix}
                                              : QStringList{QStringLiteral("-g"), path + suffix};
            return withApp(Launch::cli(tool, arguments));
        }
        case Editor::bbedit: {
            // The path is encoded in two layers: first as a file URL, then that URL as a query
            // value in withQuery.
            std::vector<Item> items = {
                {u"url"_s, QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)}};
            if (line) {
                items.emplace_back(u"line"_s, QString::number(*line));
                items.emplace_back(u"column"_s, QString::number(col));
            }
            return withApp(queryLaunch(u"x-bbedit://open"_s, items));
        }
        case Editor::nova: {
            std::vector<Item> items = {{u"path"_s, path}};
            // Line and column share one item here, such as "12:1", unlike the two separate items
            // of BBEdit.
            if (line) items.emplace_back(u"line"_s, QStringLiteral("%1:%2").arg(*line).arg(col));
            return withApp(queryLaunch(u"nova://open"_s, items));
        }
        case Editor::xcode:
            if (!line || sandboxed) return withApp(std::nullopt);
            // The tool is named by its full path and is not checked with cliAvailable. The column
            // is not passed on.
            return withApp(Launch::cli(QStringLiteral("/usr/bin/xed"),
                                       {QStringLiteral("-l"), QString::number(*line), path}));
        case Editor::obsidian:
            // The link carries the path alone, so a requested line is dropped.
            return withApp(queryLaunch(u"obsidian://open"_s, {{u"path"_s, path}}));
        case Editor::iaWriter:
        case Editor::typora:
        case Editor::markedit:
        case Editor::jetbrains:
            return withApp(std::nullopt);
    }
    return withApp(std::nullopt);
}

}  // namespace quorlen
