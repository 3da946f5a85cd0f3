/*
 * Works out two short texts for the focus's detail page from the values passed in, reading no
 * clock and keeping no state.
 */
#include "Today/FocusDetailText.h"

using namespace Qt::StringLiterals;

namespace quorlen {

QString FocusDetailText::sinceText(const QDateTime& since, const QDateTime& now,
                                   const FriendlyDate& dates)
{
    // A start later than `now` gives a negative count, which takes the dated form below.
    const qint64 days = dates.calendar.day(since).daysTo(dates.calendar.day(now));
    if (days == 0) return u"Today"_s;
    if (days == 1) return u"Yesterday"_s;
    return dates.string(since, now, true) + u", "_s + QString::number(days) + u" days"_s;
}

QString FocusDetailText::metaSummary(const IndexedItem& item, qsizetype done, qsizetype total)
{
    const auto progress = [&] {
        return QString::number(done) + u" of "_s + QString::number(total) + u" done"_s;
    };
    const auto& facts = item.fileFocus;
    if (facts && facts->p0s) return progress();
    if (facts && facts->files) {
        // With 3 open tasks in 2 files this reads "3 open in 2 files"; with a file count of 0 it
        // stays "3 open".
        QString text = QString::number(facts->open) + u" open"_s;
        if (*facts->files >= 1)
            text += u" in "_s + QString::number(*facts->files) +
                    (*facts->files == 1 ? u" file"_s : u" files"_s);
        return text;
    }
    QString text = item.item.path.section(u'/', -1);
    if (total >= 1) text += u" · "_s + progress();
    return text;
}

}  // namespace quorlen
