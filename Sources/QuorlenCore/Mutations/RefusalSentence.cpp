/*
 * Builds the refusal sentences that carry a value, by putting the caller's text into the one
 * placeholder of a fixed English sentence.
 */
#include "RefusalSentence.h"

namespace quorlen {

QString RefusalSentence::alreadyPriority(QStringView tagName)
{
    return QStringLiteral("Already #%1.").arg(tagName);
}

QString RefusalSentence::alreadySnoozedUntil(QStringView day)
{
    return QStringLiteral("Already snoozed until %1.").arg(day);
}

QString RefusalSentence::focusFromSection(QStringView section)
{
    return QStringLiteral("Its focus comes from its heading, %1.").arg(section);
}

}  // namespace quorlen
