#pragma once

#include "Model/Disk.h"

#include <QCoreApplication>
#include <QString>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace quorlen::support {

// Records every access made through the disk seam while it lives, with whether the interface
// thread made it. It can also hold the accesses to paths that contain a given text until it
// is told to let them go, so a test can change the state while an answer is on its way.
class DiskRecord {
public:
    struct Access {
        Disk::Access kind;
        QString path;
        bool onInterface = false;
    };

    DiskRecord()
    {
        Disk::observe([shared = m_shared](Disk::Access kind, const QString& path) {
            const bool onInterface = QThread::currentThread() == qApp->thread();
            std::unique_lock locked(shared->lock);
            shared->seen.push_back({kind, path, onInterface});
            // The interface thread is never held: that would only hang the test.
            while (!onInterface && !shared->holding.isEmpty() && path.contains(shared->holding)) {
                ++shared->held;
                shared->changed.notify_all();
                shared->changed.wait(locked);
                --shared->held;
            }
        });
    }
    ~DiskRecord()
    {
        release();
        Disk::observe({});
    }
    DiskRecord(const DiskRecord&) = delete;
    DiskRecord& operator=(const DiskRecord&) = delete;

    std::vector<Access> seen() const
    {
        std::lock_guard locked(m_shared->lock);
        return m_shared->seen;
    }
    // The accesses the interface thread made.
    std::vector<Access> onInterface() const
    {
        std::vector<Access> found;
        for (const Access& access : seen())
            if (access.onInterface) found.push_back(access);
        return found;
    }
    // Whether an access of the kind to a path ending in `tail` was made off the interface thread.
    bool madeOff(Disk::Access kind, const QString& tail) const
    {
        for (const Access& access : seen())
            if (!access.onInterface && access.kind == kind && access.path.endsWith(tail))
                return true;
        return false;
    }
    // How many of the accesses were to a path ending in `tail`.
    int count(Disk::Access kind, const QString& tail) const
    {
        int found = 0;
        for (const Access& access : seen())
            if (access.kind == kind && access.path.endsWith(tail)) ++found;
        return found;
    }
    void clear()
    {
        std::lock_guard locked(m_shared->lock);
        m_shared->seen.clear();
    }

    // Holds every later access off the interface thread to a path containing `part`.
    void hold(const QString& part)
    {
        std::lock_guard locked(m_shared->lock);
        m_shared->holding = part;
    }
    // Waits until an access is held; false after `ms` without one.
    bool waitHeld(int ms = 5000)
    {
        std::unique_lock locked(m_shared->lock);
        return m_shared->changed.wait_for(locked, std::chrono::milliseconds(ms),
                                          [&] { return m_shared->held > 0; });
    }
    void release()
    {
        std::lock_guard locked(m_shared->lock);
        m_shared->holding.clear();
        m_shared->changed.notify_all();
    }

private:
    struct Shared {
        // The standard library's own, which ThreadSanitizer follows through a wait.
        std::mutex lock;
        std::condition_variable changed;
        std::vector<Access> seen;
        QString holding;
        int held = 0;
    };
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
};

inline QString toString(Disk::Access kind)
{
    switch (kind) {
        case Disk::Access::read:
            return QStringLiteral("read");
        case Disk::Access::list:
            return QStringLiteral("list");
        case Disk::Access::stat:
            return QStringLiteral("stat");
        case Disk::Access::write:
            return QStringLiteral("write");
    }
    return {};
}

// The accesses as lines for a failure message.
inline std::string described(const std::vector<DiskRecord::Access>& accesses)
{
    QStringList lines;
    for (const DiskRecord::Access& access : accesses)
        lines << toString(access.kind) + QStringLiteral(" ") + access.path;
    return lines.join(QStringLiteral("\n")).toStdString();
}

}  // namespace quorlen::support
