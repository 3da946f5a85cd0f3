/*
 * Drives a real HugoPreview against the scripted hugo of FakeHugo: the lookup through the login
 * shell, the launch, the served address, rebuild errors, stopping, quitting and failure reports.
 * Each test builds a Previews and starts sites whose command flag picks how the fake behaves. The
 * processes run in real time, so their results are awaited with qWaitFor, while the manager's own
 * delays are stepped by hand through the timers. Results are read back from the state, the report
 * and the site's log file.
 */
#include "Panel/SteppedTimers.h"
#include "Preview/FakeHugo.h"
#include "Preview/HugoPreview.h"
#include "Sites/HugoLookup.h"
#include "Sites/HugoReport.h"
#include "Support/FixedClock.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace quorlen {
namespace {

using State = PreviewServer::State;

// The order of the members matters. The fake comes first, so HOME already points at its profile
// when the manager looks for hugo. The manager comes last, so it is destroyed before the clock and
// timers its options point to.
struct Previews {
    support::FakeHugo fake;
    support::SteppedTimers timers;
    support::FixedClock clock{QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9))};
    HugoPreview preview{HugoPreview::Options{.logFolder = fake.logs(),
                                             .loginShell = [] { return u"/bin/sh"_s; },
                                             .clock = &clock,
                                             .timers = &timers}};

    // Reads the file afresh on each call and gives an empty string while it can't be opened, so a
    // wait can poll it before the first line is written.
    QString log(const QString& site) const
    {
        QFile file(preview.logPath(site));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // The folder of a site of its own name, so each has its own log and key.
    QString folder(const QString& name) const
    {
        // The path returned here is also the key for start, state, report and stop. The folder is
        // made first because the server runs inside it; without it the launch itself fails.
        QDir().mkpath(fake.site() + u"/"_s + name);
        return fake.site() + u"/"_s + name;
    }
};

// The notes of a log in order, each with its place, so a test can say "this, then that".
void expectInOrder(const QString& log, const QStringList& parts)
{
    // The search resumes after the end of the part just found. In "a b a" with the parts "b" and
    // "a", "b" is found at 2, the search goes on from 3 and finds the second "a" at 4.
    qsizetype at = 0;
    for (const QString& part : parts) {
        const qsizetype found = log.indexOf(part, at);
        // A fatal failure here returns from this helper only; the test that called it carries on.
        ASSERT_GE(found, 0) << "missing after " << at << ": " << part.toStdString() << "\n"
                            << log.toStdString();
        at = found + part.size();
    }
}

TEST(HugoPreview, ARunIsFoundServedRebuiltStoppedAndLoggedInOrder)
{
    Previews p;
    const QString folder = p.folder(u"blog"_s);
    int calls = 0;
    QUrl opened;
    p.preview.start(folder, u"Blog"_s, u"hugo server"_s, u"/"_s, [&](const QUrl& url) {
        ++calls;
        opened = url;
    });
    // The state is set before start returns, while the lookup for hugo is still out.
    EXPECT_EQ(p.preview.state(folder), State::starting);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.preview.state(folder) == State::running; }, 15000));
    EXPECT_EQ(calls, 1);
    // The fake prints "localhost", yet the address handed to the caller carries the numeric
    // loopback host.
    EXPECT_EQ(opened.host(), u"127.0.0.1"_s);

    // The fake polls for this file in its working folder, which is the site's. Once it appears,
    // one round with the error line is printed.
    support::FakeHugo::write(folder + u"/rebuild"_s, "", false);
    // Waits for the timer set by the rebuild output. The errors are read only after that timer's
    // delay has been stepped through, since a round arrives in several lines.
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.timers.waiting() == 1; }, 10000));
    p.timers.advance(400ms);
    EXPECT_EQ(p.preview.rebuildErrors(folder), QStringList{u"ERROR bad shortcode"_s});

    p.preview.stop(folder, PreviewServer::StopReason::user);
    // The state goes at once, but the process ends a little later, so the log is polled for its
    // last line before the order is checked.
    EXPECT_FALSE(p.preview.state(folder));
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.log(u"Blog"_s).contains(u"The server "_s); }));
    expectInOrder(p.log(u"Blog"_s),
                  {u"\n=== "_s, u" Preview Blog in "_s + folder,
                   u"Looking for hugo: /bin/sh -l -c '"_s + HugoLookup::script(u"hugo") + u"'"_s,
                   p.fake.script(), u"Running: hugo server --port "_s,
                   u"Up at "_s + opened.toString() + u"."_s,
                   u"A rebuild failed: still serving the build before it."_s, u"Stopped by Stop."_s,
                   u"The server ended on signal 15"_s});
    // Neither the rebuild nor the stop called the opener a second time.
    EXPECT_EQ(calls, 1);
}

TEST(HugoPreview, ManagesStartsStopsAndQuitting)
{
    Previews p;
    const QString blog = p.folder(u"blog"_s);
    // Two quick starts: one lookup, and only the latest caller hears the address.
    int first = 0, second = 0;
    p.preview.start(blog, u"Blog"_s, u"hugo server"_s, u"/"_s, [&](const QUrl&) { ++first; });
    p.preview.start(blog, u"Blog"_s, u"hugo server"_s, u"/"_s, [&](const QUrl&) { ++second; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.preview.state(blog) == State::running; }, 15000));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(p.log(u"Blog"_s).count(u"Looking for hugo"_s), 1);
    p.preview.stop(blog, PreviewServer::StopReason::user);

    // A stop during the lookup launches nothing once the lookup is back.
    Previews q;
    // A second manager is needed here: the first already knows where hugo is, so it has no lookup
    // left to stop in.
    const QString early = q.folder(u"early"_s);
    q.preview.start(early, u"Early"_s, u"hugo server"_s, u"/"_s, nullptr);
    q.preview.stop(early, PreviewServer::StopReason::hidePosts);
    // A known tool means the lookup is back. The events still queued are then run, so a launch
    // that wrongly followed would show in the log.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return q.preview.tool(u"hugo server"_s).has_value(); }, 15000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(q.preview.state(early));
    EXPECT_TRUE(q.log(u"Early"_s).contains(u"Stopped by Hide Posts, while still starting."_s));
    EXPECT_FALSE(q.log(u"Early"_s).contains(u"Running:"_s));

    // Quitting: a running, a starting and a failed site; only the first two are told.
    const QString running = q.folder(u"running"_s), starting = q.folder(u"starting"_s),
                  broken = q.folder(u"broken"_s);
    // One manager holds three ends at once: the plain command reaches running, "--silent" prints
    // no address and stays at starting, and "--fail" exits with 1.
    q.preview.start(running, u"Running"_s, u"hugo server"_s, u"/"_s, nullptr);
    q.preview.start(starting, u"Starting"_s, u"hugo server --silent"_s, u"/"_s, nullptr);
    q.preview.start(broken, u"Broken"_s, u"hugo server --fail"_s, u"/"_s, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return q.preview.state(running) == State::running &&
                   q.preview.state(broken) == State::failed;
        },
        15000));
    EXPECT_EQ(q.preview.state(starting), State::starting);
    const auto group = q.preview.group(starting);
    ASSERT_TRUE(group);
    // Reading the mark uses it up, so the second call gives false.
    EXPECT_TRUE(q.preview.takeDetailsOpening(broken));
    EXPECT_FALSE(q.preview.takeDetailsOpening(broken));
    q.preview.quit();
    for (const QString& folder : {running, starting, broken}) EXPECT_FALSE(q.preview.state(folder));
    EXPECT_TRUE(q.log(u"Running"_s).contains(u"Stopped by quitting."_s));
    EXPECT_TRUE(q.log(u"Starting"_s).contains(u"Stopped by quitting, while still starting."_s));
    EXPECT_FALSE(q.log(u"Broken"_s).contains(u"Stopped by quitting"_s));
    // Signal 0 sends nothing and only asks whether a process exists, and a negative id means the
    // whole group. There is no wait before it, so the group must be gone by the time quit returns.
    EXPECT_NE(::kill(pid_t(-*group), 0), 0);

    // Failing again leaves the details closed.
    q.preview.start(broken, u"Broken"_s, u"hugo server --fail"_s, u"/"_s, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return q.preview.state(broken) == State::failed; }, 15000));
    // The site's one opening was used up before quitting, and quitting doesn't give it back.
    EXPECT_FALSE(q.preview.takeDetailsOpening(broken));
}

TEST(HugoPreview, TellsWhyAServerEndedByItself)
{
    // An empty state stands for a server that ended with exit code 0: the site goes back to having
    // neither state nor report.
    struct Case {
        QString flag;
        std::optional<State> state;
        QString last;
    };
    const std::vector<Case> cases{
        {u"--fail"_s, State::failed, u"Failed: failed to load config: boom"_s},
        {u"--exit0"_s, std::nullopt, u"Stopped on its own, not by Quorlen."_s},
        {u"--segv"_s, State::failed, u"Failed: no error line found."_s},
    };
    Previews p;
    for (const Case& c : cases) {
        // Drops the two dashes, so "--fail" gives a site called "fail" with a folder and log of
        // its own.
        const QString name = c.flag.mid(2);
        const QString folder = p.folder(name);
        p.preview.start(folder, name, u"hugo server "_s + c.flag, u"/"_s, nullptr);
        // The log line is awaited rather than the state, because "--exit0" ends with no state at
        // all.
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.log(name).contains(c.last); }, 15000))
            << p.log(name).toStdString();
        EXPECT_EQ(p.preview.state(folder), c.state) << name.toStdString();
        EXPECT_EQ(p.preview.report(folder).has_value(), c.state.has_value());
    }
    EXPECT_TRUE(p.log(u"segv"_s).contains(u"The server ended on signal 11"_s));
}

TEST(HugoPreview, WarnsOnceAboutASilentStart)
{
    Previews p;
    const QString folder = p.folder(u"quiet"_s);
    p.preview.start(folder, u"Quiet"_s, u"hugo server --silent"_s, u"/"_s, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.log(u"Quiet"_s).contains(u"Running:"_s); }, 15000));
    // 59 s falls just short of the limit. The next step reaches 179 s, past 60 and also past 120,
    // so a warning that repeated each minute would be counted twice.
    p.timers.advance(59s);
    EXPECT_FALSE(p.log(u"Quiet"_s).contains(u"Still starting"_s));
    p.timers.advance(120s);
    EXPECT_EQ(
        p.log(u"Quiet"_s)
            .count(u"Still starting after 60 s: hugo is running, but hasn't said \"Web Server is "
                   u"available at\". Stop, in the drop under ▶, stops it."_s),
        1);
    // The silent fake would otherwise sleep on for up to 600 s.
    p.preview.stop(folder, PreviewServer::StopReason::user);
}

TEST(HugoPreview, EachStopReasonHasItsLine)
{
    using Reason = PreviewServer::StopReason;
    // The lines have no full stop because the log adds its own ending: "." for a running server,
    // ", while still starting." for one without an address yet.
    const std::vector<std::pair<Reason, QString>> cases{
        {Reason::user, u"Stopped by Stop"_s},
        {Reason::hidePosts, u"Stopped by Hide Posts"_s},
        {Reason::quit, u"Stopped by quitting"_s}};
    for (const auto& [reason, line] : cases) EXPECT_EQ(PreviewServer::stopLine(reason), line);
}

TEST(HugoPreview, AFailureReportCarriesTheHugoVersionAndHints)
{
    Previews p;
    const QString blog = p.folder(u"blog"_s);
    p.preview.start(blog, u"Blog"_s, u"hugo server"_s, u"/"_s, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.preview.version().has_value(); }, 15000));
    // Taken from the output of "hugo version", without the leading "hugo" and the trailing build
    // date.
    EXPECT_EQ(p.preview.version(), u"v0.111.3+extended linux/amd64"_s);
    p.preview.stop(blog, PreviewServer::StopReason::user);

    // An empty theme folder and a page that still sets the removed key.
    const QString old = p.folder(u"old"_s);
    support::FakeHugo::write(old + u"/hugo.toml"_s, "theme = 'plain'\n", false);
    QDir().mkpath(old + u"/themes/plain"_s);
    QDir().mkpath(old + u"/content"_s);
    support::FakeHugo::write(old + u"/content/a.md"_s, "---\nauthor: Me\n---\n", false);
    // The failure shows at once; the hints, read from the site's folders off the interface
    // thread, come after it.
    std::optional<std::size_t> hintsAtFailure;
    // Connected before the start so that the first change to failed is caught. Only that first
    // count is kept; later changes, when the hints arrive, leave it alone.
    QObject::connect(&p.preview, &PreviewServer::changed, [&] {
        if (!hintsAtFailure && p.preview.state(old) == State::failed)
            hintsAtFailure = p.preview.report(old)->hints.size();
    });
    p.preview.start(old, u"Old"_s, u"hugo server --removed"_s, u"/"_s, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto report = p.preview.report(old);
            return report && report->hints.size() == 2;
        },
        15000));
    const HugoReport report = *p.preview.report(old);
    EXPECT_EQ(report.version, u"v0.111.3+extended linux/amd64"_s);
    EXPECT_TRUE(report.hints[0].text.contains(u"plain"_s));
    EXPECT_EQ(report.hints[1].pages, (std::vector<HugoReport::Page>{{u"content/a.md"_s, 2}}));
    EXPECT_EQ(hintsAtFailure, 0u);
    // Both sites share one lookup: the second start uses the hugo found for the first.
    EXPECT_EQ(p.log(u"Blog"_s).count(u"Looking for hugo"_s), 1);
}

// A tool that cannot be started at all (here: its folder is gone) fails the run with the
// reason, told by the process rather than waited for.
TEST(HugoPreview, ARunThatCannotStartFailsWithTheReason)
{
    Previews p;
    // This folder is never made, so the process has no working folder to start in.
    const QString gone = p.fake.site() + u"/gone"_s;
    p.preview.start(gone, u"Gone"_s, u"hugo server"_s, u"/"_s, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.preview.state(gone) == State::failed; }, 15000))
        << p.log(u"Gone"_s).toStdString();
    const auto report = p.preview.report(gone);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->outcome, u"hugo couldn't run"_s);
    EXPECT_FALSE(p.preview.group(gone));
    EXPECT_FALSE(p.preview.run(gone));
    EXPECT_TRUE(p.preview.takeDetailsOpening(gone));
    // No timer is left behind, so the warning about a slow start can't come after the failure.
    EXPECT_EQ(p.timers.waiting(), 0);
    expectInOrder(p.log(u"Gone"_s), {u"Running: "_s, u"Couldn't run it: "_s});
}

TEST(HugoPreview, ShowingTheLogOfASiteThatNeverRanSaysSo)
{
    Previews p;
    QList<QUrl> opened;
    // A second manager over the same log folder, so the log helper reads what it writes. Its
    // opener only records the addresses.
    HugoPreview preview{HugoPreview::Options{.logFolder = p.fake.logs(),
                                             .clock = &p.clock,
                                             .timers = &p.timers,
                                             .openFile = [&](const QUrl& url) { opened << url; }}};
    preview.showLog(u"Notes: 2024/25"_s);
    // The characters ":" and "/" become "-" in the file name, while the text inside the log keeps
    // the site's name as it is.
    const QString path = p.fake.logs() + u"/Preview Notes- 2024-25.log"_s;
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    EXPECT_EQ(
        p.log(u"Notes: 2024/25"_s),
        u"[14:05:09] Nothing has run for Notes: 2024/25 yet. Press ▶ to start its preview.\n"_s);
    // A log that exists is shown as it is.
    preview.showLog(u"Notes: 2024/25"_s);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(p.log(u"Notes: 2024/25"_s).count(u"Nothing has run"_s), 1);
}

TEST(HugoPreview, ABasePathRunsNothingOfItsOwn)
{
    Previews p;
    const QString folder = p.folder(u"odd"_s);
    const QString marker = p.fake.site() + u"/made"_s;
    // If this path reached the shell unquoted, ";" would end the hugo command and "touch" would
    // create the marker file.
    p.preview.start(folder, u"Odd"_s, u"hugo server"_s, u"/a;touch "_s + marker + u";/"_s, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.preview.state(folder) == State::running; }, 15000));
    EXPECT_FALSE(QFile::exists(marker));
    // Each word gets its own single quotes. A quote inside a word closes them, adds an escaped
    // quote and opens them again, so it's becomes 'it'\''s'.
    EXPECT_EQ(HugoPreview::quoted(u"hugo it's"), u"'hugo' 'it'\\''s'"_s);
    p.preview.stop(folder, PreviewServer::StopReason::user);
}

}  // namespace
}  // namespace quorlen
