#pragma once

#include <QString>
#include <QStringList>

namespace quorlen {

// The texts and the dot of the app's tray item, decided without a tray.
struct StatusItemText {
    // One open #p0 task as the tooltip names it: its display text's words without the ones that
    // begin with "#", joined by single spaces.
    static QString p0Line(const QString& displayText);
    // The dot shows for open #p0 tasks unless the user turned it off or is in quiet mode.
    static bool showsDot(const QStringList& p0, bool dotAllowed, bool quiet)
    {
        return !p0.isEmpty() && dotAllowed && !quiet;
    }
    // "1 #p0: <task>" or "<n> #p0 tasks" while the dot shows; empty otherwise.
    static QString toolTip(const QStringList& p0, bool dot);
};

}  // namespace quorlen
