/*
 * Words a status for display and reports two facts about the running process: its user's home
 * folder and whether it is sandboxed.
 */
#include "Settings/IntegrationStatus.h"

#include <QDir>

#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace quorlen {

QString IntegrationStatus::word() const
{
    switch (kind) {
        case StatusDot::Kind::on:
            return u"On"_s;
        case StatusDot::Kind::warn:
            return u"Update available"_s;
        case StatusDot::Kind::off:
            return u"Not installed"_s;
    }
    return {};
}

QString companionHome()
{
    // A missing entry or an empty folder falls through to Qt's answer.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return QString::fromLocal8Bit(entry->pw_dir);
    return QDir::homePath();
}

bool companionsSandboxed()
{
    // Presence alone decides; an empty value also counts.
    return qEnvironmentVariableIsSet("APP_SANDBOX_CONTAINER_ID");
}

}  // namespace quorlen
