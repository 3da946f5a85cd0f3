#pragma once

#include "Sites/HugoReport.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace quorlen {

class PreviewLog;

// The process-wide manager of the local preview servers, one per build folder (an absolute
// path). The Posts controller asks it to start and stop servers and reads their state; the
// manager owns the child processes and calls back on the interface thread.
class PreviewServer : public QObject {
    Q_OBJECT

public:
    enum class State { starting, running, missing, failed };
    // Why a server was stopped; each reason has its own log line.
    enum class StopReason { user, hidePosts, quit };
    // The command a server runs with, and when it was launched.
    struct Run {
        QString command;
        QDateTime started;
        bool operator==(const Run&) const = default;
    };

    using QObject::QObject;
    ~PreviewServer() override;

    // Starts the server of a build folder with a command, unless one runs already; `then`
    // gets the server's address once it runs (at once when it runs already).
    virtual void start(const QString& folder, const QString& site, const QString& command,
                       const QString& basePath, std::function<void(const QUrl&)> then) = 0;
    virtual void stop(const QString& folder, StopReason reason) = 0;
    // None when the folder's server was never started or was stopped.
    virtual std::optional<State> state(const QString& folder) const = 0;
    // Where the command's program is installed; none when it cannot be found.
    virtual std::optional<QString> tool(const QString& command) const = 0;
    // The folder's log lines, oldest first.
    virtual QStringList log(const QString& folder) const = 0;
    // Removes the folder from the servers whose details are to be opened; whether it was there.
    virtual bool takeDetailsOpening(const QString& folder) = 0;
    // Shows the preview log of the site of this display name, one that says so when nothing has
    // run for it yet.
    virtual void showLog(const QString& site) = 0;

    // The address of a running server; none before it announced one.
    virtual std::optional<QUrl> address(const QString& folder) const;
    // Why a start failed, for a folder in the missing or failed state.
    virtual std::optional<HugoReport> report(const QString& folder) const;
    // The error lines of the last change a running server could not build; none once a
    // later change built.
    virtual std::optional<QStringList> rebuildErrors(const QString& folder) const;
    // The run under way, from its launch until it ends.
    virtual std::optional<Run> run(const QString& folder) const;

    // The PATH under which the login shell finds hugo, or none, given to `then` on the
    // interface thread; the lookup notes its lines in `log` (none notes nothing). Without a
    // way to run tools, hugo is never found.
    virtual void hugoPATH(const std::shared_ptr<PreviewLog>& log,
                          std::function<void(std::optional<QString>)> then);
    // The installed hugo's version, once known.
    virtual std::optional<QString> version() const { return std::nullopt; }
    // The preview log file of the site of this display name; empty where no logs are kept.
    virtual QString logPath(const QString& site) const;

    // The log line a stop writes, without its ending.
    static QString stopLine(StopReason reason);

signals:
    void changed();
};

}  // namespace quorlen
