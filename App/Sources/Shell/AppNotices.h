#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace quorlen {

// What the app has to tell the user that belongs to no tab: the index could not be opened or
// written, the settings file could not be used or saved, the single-copy lock could not be
// taken. Each notice says what is wrong and what to do, and may carry the one action that does
// it. A notice is said once: it stays until the user dismisses it or its cause goes, and one
// dismissed comes back only with other words.
class AppNotices final : public QObject {
    Q_OBJECT

public:
    struct Notice {
        QString key;          // one notice per key: "index", "settings", "lock"
        QString text;         // what is wrong
        QString advice;       // what to do; may be empty
        QString actionTitle;  // the button that does it; none when empty
        std::function<void()> action = {};
        // The panel comes up to show it: nothing else of the app may work without it.
        bool urgent = false;
    };

    using QObject::QObject;

    // The notices to show, in the order they were first put.
    std::vector<Notice> shown() const;
    // Puts the notice, replacing the one of its key.
    void put(Notice notice);
    // The cause went: the notice of that key goes, and a later one is shown again.
    void clear(const QString& key);
    // The user read it: hidden until its words change.
    void dismiss(const QString& key);

signals:
    void changed();

private:
    struct Entry {
        Notice notice;
        bool dismissed = false;
    };
    std::vector<Entry> m_entries;
};

}  // namespace quorlen
