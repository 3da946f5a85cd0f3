#pragma once

#include "Shell/Updater.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <memory>

namespace quorlen {

// The settings' view of software updates: the user's choice of automatic checks, mirrored to
// the updater once it runs, and the channels this build may take ("beta" only on a beta build).
class Updates final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool automaticallyChecks READ automaticallyChecks WRITE setAutomaticallyChecks NOTIFY
                   automaticallyChecksChanged)

public:
    explicit Updates(std::unique_ptr<Updater> updater, QObject* parent = nullptr);
    ~Updates() override;

    // Starts the updater and takes over its stored choice.
    void start();
    bool started() const { return m_started; }
    bool isAvailable() const { return true; }
    bool automaticallyChecks() const { return m_automaticallyChecks; }
    // Passes the value on to a started updater every time, announcing only a change.
    void setAutomaticallyChecks(bool on);
    Updater& updater() const { return *m_updater; }

    // The channels a build may take: "beta" when the build says it is a beta ("YES").
    static QSet<QString> allowedChannels(const QString& betaFlag);

signals:
    void automaticallyChecksChanged();

private:
    std::unique_ptr<Updater> m_updater;
    bool m_started = false;
    bool m_automaticallyChecks = true;
};

}  // namespace quorlen
