/*
 * Keeps one entry per key and emits changed when the notices to draw may differ, after which a
 * listener reads shown again. A dismissed entry stays in the list, hidden, so that put can
 * recognise the same words when they come again.
 */
#include "Shell/AppNotices.h"

#include <algorithm>

namespace quorlen {

std::vector<AppNotices::Notice> AppNotices::shown() const
{
    std::vector<Notice> notices;
    for (const Entry& entry : m_entries)
        if (!entry.dismissed) notices.push_back(entry.notice);
    return notices;
}

void AppNotices::put(Notice notice)
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const Entry& e) { return e.notice.key == notice.key; });
    if (found == m_entries.end()) {
        m_entries.push_back(Entry{std::move(notice), false});
        emit changed();
        return;
    }
    const bool same = found->notice.text == notice.text && found->notice.advice == notice.advice &&
                      found->notice.actionTitle == notice.actionTitle;
    // The comparison above has to come first, as this line overwrites the old words. The action
    // and urgent are not compared, yet their new values are taken over even when the words are the
    // same.
    found->notice = std::move(notice);
    if (same) {
        // The same words: a dismissed notice stays dismissed; a shown one keeps its place.
        if (!found->dismissed) emit changed();
        return;
    }
    found->dismissed = false;
    emit changed();
}

void AppNotices::clear(const QString& key)
{
    const auto removed =
        std::erase_if(m_entries, [&](const Entry& e) { return e.notice.key == key; });
    // Removing the entry also forgets that it was dismissed.
    if (removed > 0) emit changed();
}

void AppNotices::dismiss(const QString& key)
{
    for (Entry& entry : m_entries)
        if (entry.notice.key == key && !entry.dismissed) {
            entry.dismissed = true;
            emit changed();
        }
}

}  // namespace quorlen
