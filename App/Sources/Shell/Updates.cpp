/*
 * Holds the user's choice of automatic update checks and passes it to the updater it owns once
 * that has started.
 */
#include "Shell/Updates.h"

using namespace Qt::StringLiterals;

namespace quorlen {

Updates::Updates(std::unique_ptr<Updater> updater, QObject* parent)
    : QObject(parent), m_updater(std::move(updater))
{
}

Updates::~Updates() = default;

void Updates::start()
{
    if (m_started) return;
    m_updater->start();
    m_started = true;
    // The updater's value wins over one set before start().
    setAutomaticallyChecks(m_updater->automaticallyChecks());
}

void Updates::setAutomaticallyChecks(bool on)
{
    if (m_started) m_updater->setAutomaticallyChecks(on);
    if (on == m_automaticallyChecks) return;
    m_automaticallyChecks = on;
    emit automaticallyChecksChanged();
}

QSet<QString> Updates::allowedChannels(const QString& betaFlag)
{
    // The match is exact: "yes" gives no channels.
    if (betaFlag == u"YES"_s) return {u"beta"_s};
    return {};
}

}  // namespace quorlen
