#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace quorlen {

// One way of opening a file in an editor: a link in the editor's URL scheme, a command-line
// tool with its arguments (a tool beginning with "/" is a path, any other a command name found
// through the login shell), or the editor's installed app.
struct Launch {
    enum class Kind { url, cli, app };

    Kind kind = Kind::app;
    QUrl url;               // `url`
    QString tool;           // `cli`
    QStringList arguments;  // `cli`

    static Launch link(QUrl url) { return {Kind::url, std::move(url), {}, {}}; }
    static Launch cli(QString tool, QStringList arguments)
    {
        return {Kind::cli, {}, std::move(tool), std::move(arguments)};
    }
    static Launch app() { return {}; }

    bool operator==(const Launch& other) const
    {
        if (kind != other.kind) return false;
        switch (kind) {
            case Kind::url:
                return url.toEncoded() == other.url.toEncoded();
            case Kind::cli:
                return tool == other.tool && arguments == other.arguments;
            case Kind::app:
                return true;
        }
        return false;
    }
};

}  // namespace quorlen
