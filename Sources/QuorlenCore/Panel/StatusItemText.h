#pragma once

#include <QString>
#include <QtGlobal>

namespace quorlen {

// The texts and the dot of the app's tray item, decided without a tray.
struct StatusItemText {
    // The open #p0 tasks as the tray tells of them: how many, and the first one's text (all a
    // tooltip ever names), so a refresh never works out texts it does not show.
    struct P0s {
        qsizetype count = 0;
        QString first;

        bool operator==(const P0s&) const = default;
    };

    // One open #p0 task as the tooltip names it: its display text's words without the ones that
    // begin with "#", joined by single spaces.
    static QString p0Line(const QString& displayText);
    // The dot shows for open #p0 tasks unless the user turned it off or is in quiet mode.
    static bool showsDot(const P0s& p0, bool dotAllowed, bool quiet)
    {
        return p0.count > 0 && dotAllowed && !quiet;
    }
    // "1 #p0: <task>" or "<n> #p0 tasks" while the dot shows; empty otherwise.
    static QString toolTip(const P0s& p0, bool dot);
};

}  // namespace quorlen
