#pragma once

#include <QSet>
#include <QString>

namespace quorlen {

// What the app needs of a software-update mechanism: started once, a flag for automatic
// checks that can be read and set, a check made at once, and the channels this build may take.
class Updater {
public:
    virtual ~Updater() = default;
    virtual void start() = 0;
    virtual bool automaticallyChecks() const = 0;
    virtual void setAutomaticallyChecks(bool on) = 0;
    virtual void checkNow() = 0;
    // What a person reads about updates in the settings.
    virtual QString note() const = 0;
};

// On Linux the system's package manager updates the app: this updater makes no request of its
// own and says so.
class PackageManagerUpdater final : public Updater {
public:
    void start() override { m_started = true; }
    bool automaticallyChecks() const override { return m_automatic; }
    void setAutomaticallyChecks(bool on) override { m_automatic = on; }
    void checkNow() override {}
    QString note() const override
    {
        return QStringLiteral("Updates come through your system's package manager.");
    }
    bool started() const { return m_started; }

private:
    bool m_started = false;
    bool m_automatic = true;
};

}  // namespace quorlen
