#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace quorlen {

// One finished run of the login-shell script that finds a site tool ("hugo", "npm", ...):
// what the shell did and printed, what that output names, and the run told for a person.
struct HugoLookup {
    // What a successful lookup names.
    struct Found {
        QString path;  // the PATH the login shell printed
        QString hugo;  // the tool's absolute path, whatever the tool
        bool operator==(const Found&) const = default;
    };

    // Seconds the shell may run before it is stopped; also quoted in report texts.
    static constexpr int timeout = 10;

    // An aggregate: every field has an initialiser, so a designated initialiser names only what
    // the run had.
    QString shell{};
    QString tool{};
    std::optional<QString> launchError{};  // why the shell failed to launch
    qint32 status = 0;                     // the signal number when `signalled`
    bool signalled = false;
    bool timedOut = false;
    double seconds = 0;
    QString output{};
    QString errors{};

    // "printenv PATH; command -v " and the tool, quoted for the shell when it needs it, so a
    // tool name can never add commands to the script. `script(u"hugo")` is Hugo's script.
    static QString script(QStringView tool);
    QString script() const { return script(tool); }

    // The tool's path and the PATH before it, read from the end of the output.
    std::optional<Found> found() const;
    // The lookup told in lines, for the full text of a report.
    QStringList report() const;

    bool operator==(const HugoLookup&) const = default;
};

}  // namespace quorlen
