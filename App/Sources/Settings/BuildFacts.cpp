/*
 * Turns the texts compiled into BuildInfo into the version line and the beta flag. given() makes
 * an empty text an invalid value, which textOr() then shows as "?", so a missing build number
 * reads "Version 1.2 (?)".
 */
#include "Settings/BuildFacts.h"

#include "Welcome/BuildInfo.h"

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

QString textOr(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString) return u"?"_s;
    return value.toString();
}

QVariant given(const char* text)
{
    const QString written = QString::fromUtf8(text);
    return written.isEmpty() ? QVariant() : QVariant(written);
}

}  // namespace

QString BuildFacts::version(const QVariant& shortVersion, const QVariant& build)
{
    return u"Version "_s + textOr(shortVersion) + u" ("_s + textOr(build) + u")"_s;
}

bool BuildFacts::isBeta(const QVariant& flag)
{
    return flag.typeId() == QMetaType::QString && flag.toString() == u"YES"_s;
}

const QString& BuildFacts::currentVersion()
{
    // A function-local static is filled on the first call, so the returned reference stays valid
    // until the program exits.
    static const QString line = version(given(BuildInfo::version), given(BuildInfo::build));
    return line;
}

bool BuildFacts::currentIsBeta()
{
    static const bool beta = isBeta(given(BuildInfo::beta));
    return beta;
}

}  // namespace quorlen
