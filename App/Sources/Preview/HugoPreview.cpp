/*
 * Runs a preview server for each site folder and keeps its state in m_sites. start() has the tool
 * looked up through the login shell, looked() goes on to launch() or to a report of the missing
 * tool, read() waits for the address in the output, and ended() tells a plain stop from a retry or
 * a failure. Results can arrive after a site was stopped or started again, so the callbacks first
 * check that the entry still holds the same log or process. Worker threads touch no members and
 * post their results back through the event loop.
 */
#include "Preview/HugoPreview.h"

#include "FreePort.h"
#include "Model/OffThread.h"
#include "ProcessGroup.h"
#include "ProcessRunner.h"
#include "Sites/HugoLog.h"
#include "Sites/HugoLookupRunner.h"
#include "Sites/HugoServer.h"
#include "Sites/HugoThemes.h"
#include "Sites/StaticBlog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#include <unistd.h>
#include <csignal>
#include <thread>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

constexpr int firstPort = 1313;
// A start that takes longer than this gets a note in its log and goes on; it isn't stopped.
constexpr std::chrono::seconds slowStart{60};
constexpr std::chrono::milliseconds settleDelay{400};
// How long the version command may run before its answer is given up.
constexpr std::chrono::seconds versionPatience{5};

// Words for the log note about a slow start; nothing is detected with them. The tool's name
// decides where it can. For "npx astro dev" the tool is npx, so the command's text decides, and
// whatever matches nothing gets Hexo's phrase.
QString readyPhrase(const QString& tool, const QString& command)
{
    if (tool == u"hugo") return u"\"Web Server is available at\""_s;
    if (tool == u"bundle" || tool == u"jekyll") return u"\"Server address:\""_s;
    if (command.contains(u"eleventy")) return u"\"Server at\""_s;
    if (command.contains(u"astro")) return u"where it's running (\"Local\")"_s;
    return u"\"Hexo is running at\""_s;
}

// These signals count in ended() as a request to stop. Others, such as SIGKILL or SIGSEGV, count
// as a failure.
bool isStopSignal(int signalNumber)
{
    return signalNumber == SIGTERM || signalNumber == SIGINT || signalNumber == SIGHUP;
}

}  // namespace

// Fills in the options that were left empty. The clock has no default here and is dereferenced by
// start(), so the caller has to give one that lasts. m_options.timers is a plain pointer, and
// m_ownTimers keeps the default timers alive behind it.
HugoPreview::HugoPreview(Options options, QObject* parent)
    : PreviewServer(parent), m_options(std::move(options))
{
    if (!m_options.timers) {
        m_ownTimers = std::make_unique<EventLoopTimers>();
        m_options.timers = m_ownTimers.get();
    }
    if (!m_options.loginShell) m_options.loginShell = [] { return HugoLookupRunner::loginShell(); };
    if (!m_options.openFile)
        m_options.openFile = [](const QUrl& file) { QDesktopServices::openUrl(file); };
}

HugoPreview::~HugoPreview()
{
    // quit() covers the servers still in m_sites. Those stopped earlier have left it but are still
    // children of this object, and the loop below waits for them.
    quit();
    // Runs stopped a moment ago may still be ending; none outlives the manager.
    for (QProcess* process : findChildren<QProcess*>()) {
        if (process->state() == QProcess::NotRunning) continue;
        // Waiting can emit finished(), whose handler works on this object's members, so the
        // connections are cut first.
        process->disconnect(this);
        if (!process->waitForFinished(2000)) {
            signalGroup(process, SIGKILL);
            process->waitForFinished(1000);
        }
    }
}

// Skips exec, env and assignments, then drops the folder: "env A=1 /usr/local/bin/hugo server"
// gives "hugo". A command with no other words counts as hugo.
QString HugoPreview::toolOf(QStringView command)
{
    for (const QString& word : HugoServer::words(command)) {
        if (word == u"exec" || word == u"env" || word.contains(u'=')) continue;
        return word.section(u'/', -1);
    }
    return u"hugo"_s;
}

QString HugoPreview::goneText()
{
    return u"Stopped: its folder went, or is no longer a site"_s;
}

// Single quotes make the shell take each word literally, with no expansion. A quote inside a word
// closes the quoting, is escaped and opens it again, so it's becomes 'it'\''s'.
QString HugoPreview::quoted(QStringView command)
{
    QStringList words;
    for (QString word : HugoServer::words(command))
        words << u"'"_s + word.replace(u"'"_s, u"'\\''"_s) + u"'"_s;
    return words.join(u' ');
}

// The file follows from the site's name, so showLog() can find it without an entry in m_sites.
QString HugoPreview::logPath(const QString& site) const
{
    return QDir(m_options.logFolder).filePath(PreviewLog::fileName(site));
}

void HugoPreview::start(const QString& folder, const QString& site, const QString& command,
                        const QString& basePath, std::function<void(const QUrl&)> then)
{
    Site& entry = m_sites[folder];
    // A running server answers at once. During a start the newest callback replaces the waiting
    // one, and a call without a callback leaves it in place. A site that failed or whose tool was
    // missing starts afresh.
    if (entry.state == State::running && entry.url) {
        if (then) then(*entry.url);
        return;
    }
    if (entry.state == State::starting) {
        if (then) entry.pending = std::move(then);
        return;
    }
    entry = Site{};
    entry.state = State::starting;
    entry.pending = std::move(then);
    entry.name = site;
    // The log also marks this start: looked() compares it with the entry's log, and drops a result
    // that belongs to an earlier start.
    entry.log = std::make_shared<PreviewLog>(logPath(site), *m_options.clock);
    entry.log->begin(u"Preview "_s + site, folder);
    emit changed();

    const QString tool = toolOf(command);
    auto log = entry.log;
    QPointer<HugoPreview> self(this);
    find(tool, log, [self, folder, tool, log, command, basePath](const HugoLookup& lookup) {
        if (self) self->looked(folder, tool, lookup, log, command, basePath);
    });
}

// A tool found before is answered within this call, otherwise done runs later from the event loop,
// so callers must cope with both. Only hits are remembered, so a tool installed after a miss is
// found at the next start.
void HugoPreview::find(const QString& tool, const std::shared_ptr<PreviewLog>& log,
                       std::function<void(const HugoLookup&)> done)
{
    if (const auto found = m_found.constFind(tool); found != m_found.constEnd()) {
        if (log)
            log->note(QStringList{tool + u" was found earlier: "_s + found->hugo,
                                  u"PATH: "_s + found->path});
        // The remembered answer is put back into the form of a lookup's output, PATH first and the
        // tool's path second, so that found() can read it like a fresh one.
        done(HugoLookup{.tool = tool, .output = found->path + u"\n"_s + found->hugo + u"\n"_s});
        return;
    }
    const QString shell = m_options.loginShell();
    if (log)
        log->note(u"Looking for "_s + tool + u": "_s + shell + u" -l -c '"_s +
                  HugoLookup::script(tool) + u"'"_s);
    QPointer<HugoPreview> self(this);
    // The lookup waits for a login shell, so it runs off the interface thread. The thread works on
    // copies and leaves self alone until the result is back.
    std::thread([self, shell, tool, log, done = std::move(done)] {
        HugoLookup lookup = HugoLookupRunner::run(shell, tool);
        // Posted to the application object because this one may be gone by then; self is checked
        // on arrival.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, lookup = std::move(lookup), tool, log, done] {
                if (!self) return;
                // Stored before done runs, because looked() builds the report of a missing tool
                // from it.
                self->m_lastLookup = lookup;
                if (log) log->note(lookup.report());
                if (const auto found = lookup.found()) {
                    self->m_found[tool] = *found;
                    if (tool == u"hugo") self->readVersion(found->path);
                }
                done(lookup);
            },
            Qt::QueuedConnection);
    }).detach();
}

// Hands over the PATH with which the login shell finds hugo, or nothing. As with find(), the
// callback may run before this returns.
void HugoPreview::hugoPATH(const std::shared_ptr<PreviewLog>& log,
                           std::function<void(std::optional<QString>)> then)
{
    find(u"hugo"_s, log, [then = std::move(then)](const HugoLookup& lookup) {
        const auto found = lookup.found();
        if (then) then(found ? std::optional<QString>(found->path) : std::nullopt);
    });
}

void HugoPreview::looked(const QString& folder, const QString& tool, const HugoLookup& lookup,
                         const std::shared_ptr<PreviewLog>& log, const QString& command,
                         const QString& basePath)
{
    const auto entry = m_sites.find(folder);
    // A stop, or a stop and a new start, during the lookup leaves this start behind.
    if (entry == m_sites.end() || entry->log != log) return;
    if (const auto found = lookup.found()) {
        launch(folder, command, basePath, found->path);
        return;
    }
    log->note(u"Not started: Preview needs "_s + tool + u"."_s);
    // The last lookup brings its shell and output into the report; a bare one stands in if none
    // was stored.
    HugoLookup reported =
        m_lastLookup.value_or(HugoLookup{.shell = m_options.loginShell(), .tool = tool});
    entry->report =
        HugoReport::notFound(reported, entry->name, folder, m_options.clock->now(), log->path());
    entry->log.reset();
    entry->pending = nullptr;
    entry->state = State::missing;
    // Marked before changed() goes out, so that a listener can already take the mark with
    // takeDetailsOpening().
    failed(folder);
    emit changed();
}

// Called by looked() and again by ended() for a retry. The entry must already exist and hold a
// log. It is updated field by field, so its state and the waiting callback carry over.
void HugoPreview::launch(const QString& folder, const QString& command, const QString& basePath,
                         const QString& path)
{
    Site& entry = m_sites[folder];
    // Ports given to the other sites are kept out of the search, since a server that is still
    // starting may not have bound its port yet and would make it look free.
    QSet<int> taken;
    for (const Site& other : std::as_const(m_sites))
        if (other.port) taken.insert(*other.port);
    const auto freePort = [&taken]() -> std::optional<int> {
        return FreePort::find(firstPort, taken);
    };
    const QString tool = toolOf(command);
    const QString prepared = tool == u"hugo" ? HugoServer::prepared(command, basePath, freePort)
                                             : StaticBlog::prepared(command, freePort);
    // Read back from the finished command, so a port the user wrote there is recorded as well as
    // one chosen here.
    entry.port = HugoServer::port(prepared);
    entry.command = prepared;
    entry.started = m_options.clock->now();
    // Both forms are kept: the prepared command is what ran and what reports show, and the given
    // one is what a retry starts from.
    entry.given = command;
    entry.basePath = basePath;
    entry.toolPath = path;
    entry.log->note(u"Running: "_s + prepared);

    auto* process = new QProcess(this);
    process->setProgram(u"/bin/sh"_s);
    // exec replaces the shell with the tool, so the process id and the exit status are the tool's
    // own.
    process->setArguments({u"-c"_s, u"exec "_s + quoted(prepared)});
    process->setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The PATH found by the login shell replaces the app's own, so programs that the tool itself
    // starts are looked for there too.
    environment.insert(u"PATH"_s, path);
    process->setProcessEnvironment(environment);
    // A tool that reads its input gets an end of file at once instead of waiting for someone to
    // type.
    process->setStandardInputFile(QProcess::nullDevice());
    // Its own group, so a stop reaches whatever the tool starts (npx, bundle) as well.
    process->setChildProcessModifier([] { ::setsid(); });
    entry.output = std::make_shared<ServerOutput>(*entry.log);
    entry.server = process;
    connect(process, &QProcess::readyReadStandardOutput, this,
            [this, folder, process] { read(folder, process, false); });
    connect(process, &QProcess::readyReadStandardError, this,
            [this, folder, process] { read(folder, process, true); });
    connect(
        process, &QProcess::finished, this,
        [this, folder, process, log = entry.log, output = entry.output] {
            // What is left in the pipes is read before ended() judges the text. It goes to the
            // captured output and not through read(), so a run already taken out of m_sites still
            // gets its last lines logged.
            const QByteArray out = process->readAllStandardOutput();
            const QByteArray err = process->readAllStandardError();
            if (!out.isEmpty()) output->append(out, false);
            if (!err.isEmpty()) output->append(err, true);
            const bool signalled = process->exitStatus() == QProcess::CrashExit;
            log->note(u"The server "_s + HugoLog::ending(process->exitCode(), signalled) + u"."_s);
            ended(folder, process);
            process->deleteLater();
        });
    entry.warning = m_options.timers->after(slowStart, [this, folder, process, tool, prepared] {
        // Says nothing if the site is up, stopped or on another run by the time the timer fires.
        const auto site = m_sites.find(folder);
        if (site == m_sites.end() || site->server != process || site->state != State::starting ||
            !site->log)
            return;
        site->log->note(u"Still starting after 60 s: "_s + tool +
                        u" is running, but hasn't said "_s + readyPhrase(tool, prepared) +
                        u". Stop, in the drop under ▶, stops it."_s);
    });
    // Whether the tool could be run at all is told by the process later, never waited for
    // here: the interface goes on drawing while it starts.
    connect(process, &QProcess::errorOccurred, this,
            [this, folder, process](QProcess::ProcessError error) {
                if (error == QProcess::FailedToStart) notStarted(folder, process);
            });
    // Started last, with all handlers connected, because a failure to start may be signalled from
    // within this call.
    process->start();
}

// Does the work of ended() for a process that didn't start, since QProcess sends no finished()
// then. The program is /bin/sh, so this covers cases such as a missing working folder; a tool that
// the shell can't run ends with an exit status and goes through ended().
void HugoPreview::notStarted(const QString& folder, QProcess* process)
{
    const auto site = m_sites.find(folder);
    // Done before the check below, so the process is cleaned up even when its site has already
    // left.
    process->disconnect(this);
    process->deleteLater();
    // A run stopped meanwhile has already left.
    if (site == m_sites.end() || site->server != process) return;
    const QString error = process->errorString();
    Site& entry = *site;
    if (entry.log) entry.log->note(u"Couldn't run it: "_s + error);
    entry.report = HugoReport::unrun(
        HugoReport::Source::preview, entry.name, folder, entry.command, error,
        m_options.clock->now(), entry.log ? entry.log->path() : logPath(entry.name), m_version);
    // With no server in the entry, run() and group() have nothing to give for this folder.
    entry.server = nullptr;
    entry.output.reset();
    entry.log.reset();
    entry.pending = nullptr;
    entry.port.reset();
    entry.warning.reset();
    entry.state = State::failed;
    failed(folder);
    emit changed();
}

void HugoPreview::read(const QString& folder, QProcess* process, bool isError)
{
    const auto site = m_sites.find(folder);
    // Output of a run that was stopped is left unread here; the finished handler collects it.
    if (site == m_sites.end() || site->server != process) return;
    const QByteArray data =
        isError ? process->readAllStandardError() : process->readAllStandardOutput();
    if (data.isEmpty()) return;
    const ServerOutput::Read result = site->output->append(data, isError);
    // The first address turns a start into a running server; in other states an address changes
    // nothing.
    if (result.address && site->state == State::starting) {
        site->state = State::running;
        site->url = result.address;
        site->warning.reset();
        if (site->log) site->log->note(u"Up at "_s + result.address->toString() + u"."_s);
        // Taken out of the entry before changed() goes out. A listener may stop or restart the
        // site, so site isn't used after the signal and the address comes from the local result.
        auto then = std::move(site->pending);
        site->pending = nullptr;
        emit changed();
        if (then) then(*result.address);
        return;
    }
    if (!result.roundEnded) return;
    // Hugo prints a round's last lines in bursts; the round is judged once they have come.
    site->settling = m_options.timers->after(settleDelay, [this, folder, process] {
        const auto entry = m_sites.find(folder);
        if (entry == m_sites.end() || entry->server != process || !entry->output) return;
        // A clean round clears the earlier errors and a broken one records them. The state stays
        // running in both cases, as the server still serves its last good build. Other outcomes
        // change nothing and send no signal.
        const ServerOutput::Settlement settled = entry->output->settle();
        if (settled.outcome == ServerOutput::Settled::clean) {
            if (entry->log) entry->log->note(u"Rebuilt: the earlier error is gone."_s);
            entry->rebuildErrors.reset();
        } else if (settled.outcome == ServerOutput::Settled::broke) {
            if (entry->log)
                entry->log->note(u"A rebuild failed: still serving the build before it."_s);
            entry->rebuildErrors = settled.errors;
        } else {
            return;
        }
        emit changed();
    });
}

void HugoPreview::ended(const QString& folder, QProcess* process)
{
    const auto site = m_sites.find(folder);
    // A stopped run has already left; its end is not news.
    if (site == m_sites.end() || site->server != process) return;
    // For a process ended by a signal, QProcess gives a crash exit and the signal's number as its
    // exit code, so status means one or the other depending on signalled.
    const bool signalled = process->exitStatus() == QProcess::CrashExit;
    const int status = process->exitCode();
    const bool ran = site->state == State::running;
    // Copied out because the entry is erased or overwritten below.
    auto log = site->log;
    auto output = site->output;
    const QString command = site->command;
    const QString name = site->name;
    // Exit status 0 or a stop signal such as SIGTERM removes the site without a report. Status 1,
    // or an end by SIGKILL, goes on as a failure.
    if (status == 0 || (signalled && isStopSignal(status))) {
        if (log) log->note(u"Stopped on its own, not by Quorlen."_s);
        m_sites.erase(site);
        emit changed();
        return;
    }
    const QString text = output->errors() + u"\n"_s + output->output();
    // A hugo older than the memory flag renders to memory by itself and refuses the word: the
    // same command without it is what was asked, so it runs once more.
    static const QString memory = u"--renderToMemory"_s;
    // All of this must hold for a retry: the server hadn't come up, this start wasn't retried
    // before, the output names the flag as unknown, and the user's command contains it.
    if (!ran && !site->retried && text.contains(u"unknown flag: "_s + memory) &&
        HugoServer::words(site->given).contains(memory)) {
        // Works from the command as given, so launch() can prepare it afresh: "hugo server
        // --renderToMemory -D" becomes "hugo server -D".
        QStringList words = HugoServer::words(site->given);
        words.removeAll(memory);
        // launch() doesn't reset this, so a second failure is reported and the retry can't loop.
        site->retried = true;
        // Copied because launch() takes references and writes to the same entry.
        const QString basePath = site->basePath;
        const QString toolPath = site->toolPath;
        if (log)
            log->note(u"This hugo has no "_s + memory +
                      u" and renders to memory by itself: running it again without it."_s);
        launch(folder, words.join(u' '), basePath, toolPath);
        return;
    }
    const auto line = HugoServer::errorLine(text, folder);
    if (log) log->note(u"Failed: "_s + line.value_or(u"no error line found."_s));
    // A new entry with only name, state and report replaces the old one, so the process, port, log
    // and timers of the dead run go together.
    Site failedSite;
    failedSite.name = name;
    failedSite.state = State::failed;
    failedSite.report = HugoReport::failed(HugoReport::Source::preview, name, folder, command, text,
                                           status, signalled, m_options.clock->now(),
                                           log ? log->path() : logPath(name), m_version, {});
    // Kept apart from the entry, because a listener of changed() may alter m_sites before
    // addHints() gets it.
    const HugoReport report = *failedSite.report;
    *site = std::move(failedSite);
    // A server that had run and then broke leaves its details as the user had them.
    if (!ran) failed(folder);
    emit changed();
    addHints(folder, report);
}

void HugoPreview::addHints(const QString& folder, const HugoReport& report)
{
    // The site's theme folders, and the pages that still use a removed key, are read off the
    // interface thread; the report shows without their hints meanwhile.
    OffThread::then(
        this,
        [folder, report] {
            // The hints go into a copy; the untouched report is later compared with the site's to
            // see whether they still belong to it.
            HugoReport withHints = report;
            if (auto themes = HugoThemes::hint(folder))
                withHints.hints.insert(withHints.hints.begin(), std::move(*themes));
            // The pages are searched only if the error names a removed feature, which spares other
            // failures the reading.
            if (!HugoServer::removedIn(report.full).empty())
                withHints.addRemovedHints([&folder](const HugoServer::Removed& feature) {
                    return HugoThemes::pages(feature.name, folder);
                });
            return withHints;
        },
        [this, folder, report](const HugoReport& withHints) {
            // No hints were found, so there is nothing to redraw.
            if (withHints == report) return;
            const auto site = m_sites.find(folder);
            // A site started, stopped or failed again meanwhile keeps its newer state.
            if (site == m_sites.end() || site->state != State::failed || site->report != report)
                return;
            site->report = withHints;
            emit changed();
        });
}

// Asks once for the life of this object, even if the answer fails. Until it arrives m_version is
// empty, and reports made before then carry no version.
void HugoPreview::readVersion(const QString& path)
{
    if (m_versionAsked) return;
    m_versionAsked = true;
    QPointer<HugoPreview> self(this);
    std::thread([self, path] {
        // env runs hugo from the PATH the login shell gave, as the servers get it.
        const ProcessRunner::Result result =
            ProcessRunner::run({.program = u"/usr/bin/env"_s,
                                .arguments = {u"PATH="_s + path, u"hugo"_s, u"version"_s},
                                .timeout = versionPatience});
        std::optional<QString> version;
        // Only a run that started, ended in time and gave status 0 counts; otherwise the version
        // stays empty.
        if (!result.launchError && !result.timedOut && result.status == 0)
            version = HugoServer::version(QString::fromUtf8(result.output));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, version] {
                if (self) self->m_version = version;
            },
            Qt::QueuedConnection);
    }).detach();
}

void HugoPreview::showLog(const QString& site)
{
    const QString path = logPath(site);
    // A site that hasn't run has no file to open, so one is made with a line that says so, its
    // folder first.
    if (!QFile::exists(path)) {
        QDir().mkpath(m_options.logFolder);
        PreviewLog(path, *m_options.clock)
            .note(u"Nothing has run for "_s + site + u" yet. Press ▶ to start its preview."_s);
    }
    m_options.openFile(QUrl::fromLocalFile(path));
}

// Only a folder's first failure marks its details for opening; later ones leave them as the user
// has them.
void HugoPreview::failed(const QString& folder)
{
    if (m_failedBefore.contains(folder)) return;
    m_failedBefore.insert(folder);
    m_opensDetails.insert(folder);
}

void HugoPreview::stop(const QString& folder, StopReason reason)
{
    stopWith(folder, stopLine(reason));
}

void HugoPreview::stopWith(const QString& folder, const QString& text)
{
    const auto site = m_sites.find(folder);
    if (site == m_sites.end()) return;
    if (site->log)
        site->log->note(text +
                        (site->state == State::starting ? u", while still starting."_s : u"."_s));
    // Held in a guarded pointer, since the entry that names the process is erased next.
    QPointer<QProcess> process = site->server;
    // Erased before the signal is sent, so ended() finds no entry for this process and doesn't
    // report the stop as a failure. The process stays a child of this object until its finished
    // handler deletes it.
    m_sites.erase(site);
    if (process && process->state() != QProcess::NotRunning) signalGroup(process, SIGTERM);
    emit changed();
}

void HugoPreview::signalGroup(QProcess* process, int signalNumber)
{
    const qint64 leader = process->processId();
    // setsid() made the process the leader of its group, so its id is the group's. The id is 0
    // when nothing runs, and to kill() a group of 0 means the app's own and -1 means all processes
    // it may signal, so 0 and 1 are left out.
    if (leader > 1) (void)ProcessGroup::signal(leader, signalNumber);
}

void HugoPreview::keep(const QSet<QString>& folders)
{
    // The keys are copied because stopWith() erases from m_sites during the loop.
    const QStringList keys = m_sites.keys();
    for (const QString& key : keys)
        if (!folders.contains(key) && m_sites.value(key).state) stopWith(key, goneText());
}

void HugoPreview::quit()
{
    QList<QPointer<QProcess>> processes;
    // Gathered before the stops, which erase the entries that name these processes.
    for (const Site& site : std::as_const(m_sites))
        if (site.server) processes << site.server;
    const QStringList keys = m_sites.keys();
    for (const QString& key : keys) stop(key, StopReason::quit);
    // The app has a few seconds to go, for all servers together: a group that ignores the stop
    // is killed.
    QDeadlineTimer patience(3000);
    for (const QPointer<QProcess>& process : processes) {
        if (!process) continue;
        // The three seconds are shared: if the first server takes 2.2 s, the others have 0.8 s
        // together. Once they are used up the wait is 0, and a server still running is killed.
        if (!process->waitForFinished(int(std::max<qint64>(patience.remainingTime(), 0)))) {
            signalGroup(process, SIGKILL);
            process->waitForFinished(500);
        }
    }
}

// A stopped site has no entry and gives nothing, as does a folder that was never started. The
// getters below follow the same rule.
std::optional<PreviewServer::State> HugoPreview::state(const QString& folder) const
{
    const auto site = m_sites.constFind(folder);
    if (site == m_sites.constEnd()) return std::nullopt;
    return site->state;
}

std::optional<QUrl> HugoPreview::address(const QString& folder) const
{
    const auto site = m_sites.constFind(folder);
    if (site == m_sites.constEnd()) return std::nullopt;
    return site->url;
}

std::optional<HugoReport> HugoPreview::report(const QString& folder) const
{
    const auto site = m_sites.constFind(folder);
    if (site == m_sites.constEnd()) return std::nullopt;
    return site->report;
}

std::optional<QStringList> HugoPreview::rebuildErrors(const QString& folder) const
{
    const auto site = m_sites.constFind(folder);
    if (site == m_sites.constEnd()) return std::nullopt;
    return site->rebuildErrors;
}

std::optional<PreviewServer::Run> HugoPreview::run(const QString& folder) const
{
    const auto site = m_sites.constFind(folder);
    // During the lookup the site is starting but has no process yet, so there is no run to tell
    // of.
    if (site == m_sites.constEnd() || !site->server || site->command.isEmpty()) return std::nullopt;
    return Run{site->command, site->started};
}

// The process id serves as the group's id, because the server leads its own group.
std::optional<qint64> HugoPreview::group(const QString& folder) const
{
    const auto site = m_sites.constFind(folder);
    if (site == m_sites.constEnd() || !site->server) return std::nullopt;
    return site->server->processId();
}

// Answers from earlier lookups only; it doesn't start one.
std::optional<QString> HugoPreview::tool(const QString& command) const
{
    const auto found = m_found.constFind(toolOf(command));
    if (found == m_found.constEnd()) return std::nullopt;
    return found->hugo;
}

QStringList HugoPreview::log(const QString& folder) const
{
    const auto site = m_sites.constFind(folder);
    if (site == m_sites.constEnd()) return {};
    // The file is found by the name in the entry and read whole, with blank lines left out. A
    // folder without an entry gives nothing, even if an older log is on disk.
    QFile file(logPath(site->name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// remove() is true only if the mark was there, so the details are opened once for each mark.
bool HugoPreview::takeDetailsOpening(const QString& folder)
{
    return m_opensDetails.remove(folder);
}

}  // namespace quorlen
