/*
 * Replaces equal texts and moments with the first one met, so that they share its memory.
 */
#include "Store/SharedValues.h"

#include <QTimeZone>

namespace quorlen {

void SharedValues::share(QString& text)
{
    // A null QString equals an empty one, so without the null check a first empty text would
    // become null.
    if (!m_lastText.isNull() && text == m_lastText) {
        text = m_lastText;
        return;
    }
    const auto found = m_texts.constFind(text);
    if (found == m_texts.constEnd())
        m_texts.insert(text);
    else
        text = *found;
    m_lastText = text;
}

void SharedValues::share(QDateTime& moment)
{
    if (!moment.isValid()) return;
    const qint64 at = moment.toMSecsSinceEpoch();
    const auto found = m_moments.constFind(at);
    if (found == m_moments.constEnd()) {
        m_moments.insert(at, moment);
        return;
    }
    // 12:00 UTC and 13:00+01:00 have the same key but differ in offset, so the later one stays as
    // it is.
    const QDateTime& kept = *found;
    if (kept.timeSpec() != moment.timeSpec() || kept.offsetFromUtc() != moment.offsetFromUtc())
        return;
    if (moment.timeSpec() == Qt::TimeZone && kept.timeZone() != moment.timeZone()) return;
    moment = kept;
}

}  // namespace quorlen
