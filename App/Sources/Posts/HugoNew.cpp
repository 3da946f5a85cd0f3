/*
 * Runs `hugo new` for a post and hands back the text of the file it made, or an error with a
 * report. Hugo writes into a throwaway folder given as its content folder, so the caller gets text
 * and decides what to do with it. `run` settles the version first, because the form of the command
 * depends on it, then starts hugo in a process group of its own, waits within limits, and reads
 * the file before the folder is removed. The calling thread is blocked throughout.
 */
#include "Posts/HugoNew.h"

#include "Model/Disk.h"
#include "ProcessGroup.h"
#include "ProcessRunner.h"
#include "Sites/HugoLog.h"
#include "Sites/HugoServer.h"
#include "Sites/HugoThemes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QUuid>

#include <unistd.h>
#include <csignal>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The throwaway folder, removed with everything in it however the run ends.
class Throwaway {
public:
    // The random part of the name gives each run a folder of its own, even when two go on at once.
    explicit Throwaway(const QString& parent)
        : m_path(
              QDir(parent.isEmpty() ? QDir::tempPath() : parent)
                  .filePath(u"quorlen-new-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces)))
    {
        // A failure shows later as hugo's own; only the owner may look inside.
        QDir().mkpath(m_path);
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ~Throwaway() { QDir(m_path).removeRecursively(); }
    // A copy would remove the same folder a second time, perhaps while the first was still in use.
    Throwaway(const Throwaway&) = delete;
    Throwaway& operator=(const Throwaway&) = delete;

    const QString& path() const { return m_path; }

private:
    QString m_path;
};

void note(const std::shared_ptr<PreviewLog>& log, const QString& text)
{
    if (log) log->note(text);
}

// Qt's waits take an int and read a negative number as no limit at all, so a span of -1 becomes 0
// here, and one too long for an int becomes the largest int.
int milliseconds(std::chrono::milliseconds span)
{
    return int(std::clamp<qint64>(span.count(), 0, INT_MAX));
}

void signalGroup(const QProcess& process, int signalNumber)
{
    const qint64 leader = process.processId();
    // `processId` is 0 once the process has ended, and kill reads group 0 as the caller's own
    // group, so such a number must not get through.
    if (leader > 1) (void)ProcessGroup::signal(leader, signalNumber);
}

// Waits for hugo to end: past the limit its group is asked to stop, past the grace it is
// killed. A child hugo left behind may hold the pipe open; the wait ends with hugo itself,
// and the output is what had come by then.
void await(QProcess& process, const HugoNew::Patience& patience)
{
    if (process.waitForFinished(milliseconds(patience.limit))) return;
    // `waitForFinished` also returns false for a process that has already ended, so the state is
    // checked before a signal is sent.
    if (process.state() == QProcess::NotRunning) return;
    signalGroup(process, SIGTERM);
    if (process.waitForFinished(milliseconds(patience.grace))) return;
    if (process.state() == QProcess::NotRunning) return;
    signalGroup(process, SIGKILL);
    // Reaches hugo itself even if the signal to the group failed. The wait after it is bounded
    // too, so the whole call takes at most the limit, the grace and two seconds.
    process.kill();
    process.waitForFinished(2000);
}

// The version of the hugo found under the PATH, when the preview manager has not read it yet.
std::optional<QString> versionOf(const QString& path)
{
    const ProcessRunner::Result result =
        ProcessRunner::run({.program = u"/usr/bin/env"_s,
                            .arguments = {u"PATH="_s + path, u"hugo"_s, u"version"_s},
                            .timeout = std::chrono::seconds(5)});
    if (result.launchError || result.timedOut || result.status != 0) return std::nullopt;
    return HugoServer::version(QString::fromUtf8(result.output));
}

}  // namespace

// Hugo before 0.112 gets `new <path>`, later ones `new content <path>`. "0.111.3" reads as 0 and
// 111 and is older; "v0.112.0" and "1.0" are not. An unknown or unreadable version counts as
// newer.
QStringList HugoNew::arguments(QStringView contentPath, const std::optional<QString>& version)
{
    static const QRegularExpression numbers(u"^v?(\\d+)\\.(\\d+)"_s);
    bool older = false;
    if (version)
        if (const auto match = numbers.match(*version); match.hasMatch())
            older = match.captured(1).toInt() == 0 && match.captured(2).toInt() < 112;
    if (older) return {u"new"_s, contentPath.toString()};
    return {u"new"_s, u"content"_s, contentPath.toString()};
}

// The command as shown in the log and the report. It leaves out the throwaway content folder that
// `run` adds.
QString HugoNew::command(QStringView contentPath, const std::optional<QString>& version)
{
    return u"hugo "_s + arguments(contentPath, version).join(u' ');
}

std::expected<QString, HugoError> HugoNew::run(const Request& request)
{
    // Declared before the process, so it is destroyed after it: the folder goes only once the
    // process object is done.
    const Throwaway throwaway(request.temporary);
    const std::optional<QString> version =
        request.version ? request.version : versionOf(request.path);
    const QString command = HugoNew::command(request.contentPath, version);
    const QString logPath = request.log ? request.log->path() : QString();

    QProcess process;
    // `env` looks hugo up in the PATH set below and then becomes it, so the process id is hugo's
    // own. When hugo isn't found, `env` itself has started, so that case shows up as a failed exit
    // status further down and not as a failed start.
    process.setProgram(u"/usr/bin/env"_s);
    process.setArguments(QStringList{u"hugo"_s} + arguments(request.contentPath, version) +
                         QStringList{u"--contentDir"_s, throwaway.path()});
    process.setWorkingDirectory(request.folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"PATH"_s, request.path);
    process.setProcessEnvironment(environment);
    // Hugo finds its input at an end at once and can't sit waiting for an answer.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Its own group, so the watchdog's stop reaches whatever hugo starts too.
    process.setChildProcessModifier([] { ::setsid(); });

    note(request.log, u"Running: "_s + command);
    process.start();
    if (!process.waitForStarted()) {
        const QString error = process.errorString();
        note(request.log, u"Couldn't run it: "_s + error);
        return std::unexpected(HugoError{
            error, HugoReport::unrun(HugoReport::Source::newPost, request.site, request.folder,
                                     command, error, request.date, logPath, version)});
    }
    await(process, request.patience);
    const QByteArray bytes = process.readAll();
    const bool signalled = process.exitStatus() == QProcess::CrashExit;
    const int status = process.exitCode();
    if (request.log) {
        // One hold of the lock covers both writes, so nothing else written under it can come
        // between the output and its closing line.
        const std::scoped_lock held(PreviewLog::lock());
        request.log->writeLocked(bytes);
        request.log->noteLocked({u"hugo new "_s + HugoLog::ending(status, signalled) + u"."_s});
    }

    const std::optional<QString> made =
        Disk::readText(throwaway.path() + u'/' + request.contentPath);
    // All three are needed: a clean status without a file is still a failure, and the exit code
    // means nothing after a crash.
    if (status == 0 && !signalled && made) return *made;

    const QString output = QString::fromUtf8(bytes);
    std::vector<HugoReport::Hint> hints;
    if (auto themes = HugoThemes::hint(request.folder)) hints.push_back(std::move(*themes));
    HugoReport report = HugoReport::failed(HugoReport::Source::newPost, request.site,
                                           request.folder, command, output, status, signalled,
                                           request.date, logPath, version, std::move(hints));
    report.addRemovedHints([&request](const HugoServer::Removed& feature) {
        return HugoThemes::pages(feature.name, request.folder);
    });
    // The form's one line is the error found in hugo's output, or a general sentence when none is
    // found there.
    return std::unexpected(HugoError{
        HugoServer::errorLine(output, request.folder).value_or(u"hugo couldn't make the post."_s),
        std::move(report)});
}

}  // namespace quorlen
