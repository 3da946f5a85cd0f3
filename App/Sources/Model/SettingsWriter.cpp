#include "Model/SettingsWriter.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QSemaphore>
#include <QSet>
#include <QThread>

#include <mutex>

using namespace Qt::StringLiterals;

namespace quorlen {

struct SettingsWriter::State {
    QThread thread;
    QObject context;  // lives on the thread; posted jobs run in its name
    std::mutex mutex;
    QSet<Settings*> adopted;
    bool stopped = false;

    // Saves what the file still holds and moves it to `to`, on the writer's thread.
    void handBack(Settings* settings, QThread* to);
};

// A settings file whose object lives on the writer's thread: `QSettings` posts its update to
// the object after a change, so the save runs there. The object's data is shared with every
// other object open on the file and guarded by `QSettings` itself.
class SettingsWriter::Settings final : public QSettings {
public:
    Settings(std::shared_ptr<State> state, const QString& path, QSettings::Format format)
        : QSettings(path, format), m_state(std::move(state)), m_home(QThread::currentThread())
    {
    }

    ~Settings() override
    {
        bool adopted = false;
        {
            const std::lock_guard lock(m_state->mutex);
            adopted = m_state->adopted.remove(this);
        }
        // Back on this thread before it goes, so no update runs on the writer's thread while
        // the object is taken apart; what was pending is saved on the way.
        if (adopted) m_state->handBack(this, QThread::currentThread());
    }

    QThread* home() const { return m_home; }

private:
    std::shared_ptr<State> m_state;
    QThread* m_home;
};

void SettingsWriter::State::handBack(Settings* settings, QThread* to)
{
    const auto hand = [settings, to] {
        settings->sync();
        settings->moveToThread(to);
    };
    if (QThread::currentThread() == &thread)
        hand();
    else
        QMetaObject::invokeMethod(&context, hand, Qt::BlockingQueuedConnection);
}

SettingsWriter::SettingsWriter() : m_state(std::make_shared<State>())
{
    m_state->thread.setObjectName(u"settings writer"_s);
    m_state->context.moveToThread(&m_state->thread);
    m_state->thread.start();
}

SettingsWriter::~SettingsWriter()
{
    stop();
}

SettingsWriter& SettingsWriter::shared()
{
    // Made once and never destroyed: files may close after the application object is gone,
    // and by then the writer has stopped and saves nothing of its own.
    static SettingsWriter* const writer = [] {
        auto* made = new SettingsWriter;
        qAddPostRoutine([] { shared().stop(); });
        return made;
    }();
    return *writer;
}

std::unique_ptr<QSettings> SettingsWriter::open(const QString& path, QSettings::Format format)
{
    auto settings = std::make_unique<Settings>(m_state, path, format);
    const std::lock_guard lock(m_state->mutex);
    if (!m_state->stopped) {
        settings->moveToThread(&m_state->thread);
        m_state->adopted.insert(settings.get());
    }
    return settings;
}

void SettingsWriter::post(std::function<void()> job)
{
    QMetaObject::invokeMethod(&m_state->context, std::move(job), Qt::QueuedConnection);
}

void SettingsWriter::save(std::function<void()> job, bool wait)
{
    const auto done = std::make_shared<QSemaphore>();
    {
        const std::lock_guard lock(m_state->mutex);
        // Posted before `stop` marks the writer stopped, the job runs before its thread ends.
        if (!m_state->stopped && QThread::currentThread() != &m_state->thread) {
            post([job = std::move(job), done] {
                job();
                done->release();
            });
            job = nullptr;
        }
    }
    if (job)
        job();
    else if (wait)
        done->acquire();
}

QThread* SettingsWriter::thread() const
{
    return &m_state->thread;
}

void SettingsWriter::stop()
{
    QSet<Settings*> adopted;
    {
        const std::lock_guard lock(m_state->mutex);
        if (m_state->stopped) return;
        m_state->stopped = true;
        adopted.swap(m_state->adopted);
    }
    for (Settings* settings : adopted) m_state->handBack(settings, settings->home());
    // Jobs posted before the writer stopped run before its thread ends.
    QMetaObject::invokeMethod(
        &m_state->context, [] {}, Qt::BlockingQueuedConnection);
    m_state->thread.quit();
    m_state->thread.wait();
}

}  // namespace quorlen
