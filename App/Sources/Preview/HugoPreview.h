#pragma once

#include "Posts/PreviewServer.h"
#include "Preview/PreviewLog.h"
#include "Preview/ServerOutput.h"
#include "Sites/HugoLookup.h"
#include "Sites/HugoReport.h"
#include "TimerSource.h"

#include <QHash>
#include <QPointer>
#include <QProcess>
#include <QSet>

#include <memory>

namespace quorlen {

// The local preview servers, one per site folder: finds the site tool through the user's login
// shell, runs the prepared command on a free port in a process group of its own, reads its
// output for the address and rebuilds, and tells why each run ended, in the site's log.
class HugoPreview final : public PreviewServer {
    Q_OBJECT

public:
    struct Options {
        QString logFolder{};                    // the app-data "logs" folder
        std::function<QString()> loginShell{};  // the shell tools are looked up through
        const Clock* clock = &Clock::system();
        TimerSource* timers = nullptr;  // the slow-start warning; the event loop's when none
        // Shows a log file; QDesktopServices when none.
        std::function<void(const QUrl&)> openFile{};
    };

    explicit HugoPreview(Options options, QObject* parent = nullptr);
    ~HugoPreview() override;

    void start(const QString& folder, const QString& site, const QString& command,
               const QString& basePath, std::function<void(const QUrl&)> then) override;
    void stop(const QString& folder, StopReason reason) override;
    std::optional<State> state(const QString& folder) const override;
    std::optional<QString> tool(const QString& command) const override;
    QStringList log(const QString& folder) const override;
    bool takeDetailsOpening(const QString& folder) override;
    void showLog(const QString& site) override;

    // Stops, as gone, every site with a state whose folder is not in `folders`.
    void keep(const QSet<QString>& folders);
    // Stops every site with a state, as the app quits, and makes sure each server group is gone.
    void quit();

    std::optional<QUrl> address(const QString& folder) const override;
    std::optional<HugoReport> report(const QString& folder) const override;
    std::optional<QStringList> rebuildErrors(const QString& folder) const override;
    std::optional<Run> run(const QString& folder) const override;
    std::optional<qint64> group(const QString& folder) const;
    QString logPath(const QString& site) const override;
    // The installed Hugo's version, read once after Hugo was first found.
    std::optional<QString> version() const override { return m_version; }
    void hugoPATH(const std::shared_ptr<PreviewLog>& log,
                  std::function<void(std::optional<QString>)> then) override;

    // The program a command runs: the first word that is not "exec", "env" or an assignment,
    // by its last path component; "hugo" when there is none.
    static QString toolOf(QStringView command);
    static QString goneText();
    // The command quoted for "/bin/sh -c": every word in single quotes.
    static QString quoted(QStringView command);

private:
    struct Site {
        std::optional<State> state;
        std::optional<QUrl> url;
        std::optional<HugoReport> report;
        std::function<void(const QUrl&)> pending;
        std::shared_ptr<PreviewLog> log;
        QPointer<QProcess> server;
        std::shared_ptr<ServerOutput> output;
        std::optional<int> port;
        std::optional<QStringList> rebuildErrors;
        std::shared_ptr<TimerSource::Pending> warning;
        std::shared_ptr<TimerSource::Pending> settling;
        QString name;
        QString command;
        QDateTime started;
        // What the run was asked for, so it can be run again as asked.
        QString given;
        QString basePath;
        QString toolPath;
        bool retried = false;
    };

    void stopWith(const QString& folder, const QString& text);
    // Finds a tool, from an earlier find or through the login shell, noting each step in the
    // log; `done` gets the lookup on the interface thread (at once for an earlier find).
    void find(const QString& tool, const std::shared_ptr<PreviewLog>& log,
              std::function<void(const HugoLookup&)> done);
    void looked(const QString& folder, const QString& tool, const HugoLookup& lookup,
                const std::shared_ptr<PreviewLog>& log, const QString& command,
                const QString& basePath);
    void launch(const QString& folder, const QString& command, const QString& basePath,
                const QString& path);
    void read(const QString& folder, QProcess* process, bool isError);
    void ended(const QString& folder, QProcess* process);
    void failed(const QString& folder);
    void readVersion(const QString& path);
    // The run's tool could not be started: the site fails with a report saying why.
    void notStarted(const QString& folder, QProcess* process);
    // Fills in a failure report's hints off the interface thread, once they are read.
    void addHints(const QString& folder, const HugoReport& report);
    static void signalGroup(QProcess* process, int signalNumber);

    Options m_options;
    std::unique_ptr<TimerSource> m_ownTimers;
    QHash<QString, Site> m_sites;
    QHash<QString, HugoLookup::Found> m_found;
    std::optional<HugoLookup> m_lastLookup;
    QSet<QString> m_opensDetails;
    QSet<QString> m_failedBefore;
    std::optional<QString> m_version;
    bool m_versionAsked = false;
};

}  // namespace quorlen
