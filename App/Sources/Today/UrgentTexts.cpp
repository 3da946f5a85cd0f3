/*
 * Picks menu and line wording from a flag or a count; 1 alone takes the singular, so 0 reads as
 * plural.
 */
#include "Today/UrgentTexts.h"

namespace quorlen::UrgentTexts {

QString p0MenuTitle(const KeptFocus& kept)
{
    return kept.p0s ? QStringLiteral("Remove Focus") : QStringLiteral("Focus");
}

QString failedTestsTitle(qsizetype count)
{
    if (count == 1) return QStringLiteral("Focus the failed test");
    return QStringLiteral("Focus the %1 failed tests").arg(count);
}

}  // namespace quorlen::UrgentTexts
