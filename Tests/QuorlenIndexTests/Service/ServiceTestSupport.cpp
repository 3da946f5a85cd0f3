/*
 * Lets tests drive an `IndexService` step by step on a temporary database. `make` builds the
 * service with the fixture's clock and a timer function that only queues callbacks, so delayed
 * work waits until the test calls `fireNext`. The other helpers wait on the service's futures and
 * turn a failed call into a test failure or a plain fallback value. `make` has to run before any
 * helper that talks to the service, since they use `m_service` unchecked.
 */
#include "ServiceTestSupport.h"

#include "Ignore/IgnoreRules.h"

#include "Support/EventLoop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace quorlen::test {

IndexService::Timer ManualTimer::function()
{
    return [this](std::chrono::milliseconds delay, std::function<void()> fire) {
        std::lock_guard lock(m_lock);
        m_entries.push_back({delay, std::move(fire)});
    };
}

std::vector<std::chrono::milliseconds> ManualTimer::pending() const
{
    std::lock_guard lock(m_lock);
    std::vector<std::chrono::milliseconds> delays;
    for (const Entry& entry : m_entries) delays.push_back(entry.delay);
    return delays;
}

bool ManualTimer::fireNext()
{
    std::function<void()> fire;
    {
        std::lock_guard lock(m_lock);
        if (m_entries.empty()) return false;
        fire = std::move(m_entries.front().fire);
        m_entries.pop_front();
    }
    // Runs after the lock is released: a callback that asks for a new timer comes back through
    // `function` to the same non-recursive mutex and would deadlock.
    fire();
    return true;
}

ServiceFixture::ServiceFixture()
    : clock(QDateTime(QDate(2026, 3, 5), QTime(9, 0), QTimeZone::utc()))
{
}

ServiceFixture::~ServiceFixture()
{
    // The service was given a pointer to `clock` and a callback into `timer`, so it has to end
    // while both still exist.
    m_service.reset();
}

IndexSettings ServiceFixture::defaultSettings()
{
    return IndexSettings(IgnoreRules::defaultGlobal(), true, 30, {}, {},
                         IndexSettings::defaultReferenceFile, false, IndexSettings::defaultNotSites,
                         {}, {}, {});
}

IndexService& ServiceFixture::make(bool watching, double latency)
{
    // Ends the old service before the new one opens the same database file; the assignment below
    // alone would build the new one first.
    m_service.reset();
    IndexService::Options options;
    options.clock = &clock;
    options.timer = timer.function();
    options.beforeAside = beforeAside;
    m_service = std::make_unique<IndexService>(IndexService::storeAt(database(), clock), settings,
                                               latency, watching, std::nullopt, options);
    const auto opened = result(m_service->storeOpened());
    EXPECT_TRUE(opened.has_value()) << (opened ? "" : opened.error().description.toStdString());
    return *m_service;
}

QString ServiceFixture::folder(const QString& name)
{
    const QString path = m_dir.filePath(name);
    QDir().mkpath(path);
    return path;
}

void ServiceFixture::write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QStringList ServiceFixture::announced()
{
    QStringList all;
    for (QString& id : m_service->changes().takeAll()) all.append(std::move(id));
    return all;
}

bool ServiceFixture::waitForAnnouncement(const QString& rootID, std::chrono::milliseconds limit)
{
    bool seen = false;
    auto check = [&] {
        if (announced().contains(rootID)) seen = true;
        if (seen) QCoreApplication::exit(0);
    };
    QObject context;
    // The queued connection runs `check` from this thread's event loop. `context` is destroyed
    // before the locals that `check` captures, which ends the connection in time.
    QObject::connect(m_service.get(), &IndexService::changesAvailable, &context, check,
                     Qt::QueuedConnection);
    // Catches an id that was announced before the connection was made. Each check drains the
    // stream, so the ids of other roots are gone for later `announced` calls.
    check();
    if (!seen) support::runEventLoop(limit);
    return seen;
}

QString ServiceFixture::addRoot(const QString& path)
{
    auto added = result(m_service->addRoot(path));
    EXPECT_TRUE(added.has_value()) << (added ? "" : added.error().description.toStdString());
    return added.value_or(QString());
}

QStringList ServiceFixture::paths(const QString& rootID)
{
    return result(m_service->paths(rootID)).value_or(QStringList{QStringLiteral("<failed>")});
}

std::optional<RootStateRecord> ServiceFixture::rootState(const QString& rootID)
{
    auto state = result(m_service->withStore(
        [rootID](Store& store) { return store.rootState(rootID).value_or(std::nullopt); }));
    return state.value_or(std::nullopt);
}

void ServiceFixture::execute(const QString& sql)
{
    auto done = result(m_service->withStore([sql](Store& store) {
        return store.db().writeWithoutTransaction([&sql](Database& db) { return db.execute(sql); });
    }));
    // Two layers can fail: the outer result is that of the call to the service, the inner one that
    // of the SQL.
    ASSERT_TRUE(done.has_value());
    ASSERT_TRUE(done->has_value()) << done->error().description().toStdString();
}

}  // namespace quorlen::test
