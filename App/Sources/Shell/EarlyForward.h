#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quorlen {

// A later copy's request handed over before the application is made: a copy that only hands
// "show-panel" and its links to the running one and ends need not connect to the display or
// load its fonts first. Plain sockets, no event loop and no Qt object, so it runs before
// QApplication exists. Anything short of a running copy that takes the request (no socket, a
// socket left by a crashed copy) leaves the launch to go on as usual, the lock deciding.
struct EarlyForward {
    // The links among the program's arguments (those of the "quorlen:" scheme).
    static QStringList links(int argc, char** argv);
    // Connects to the copy listening at `socket`, sends the request and waits at most
    // `patience` ms for its answer; whether a running copy took the request (it keeps one it
    // answers late). False when nothing listens there.
    static bool handOver(const QString& socket, const QStringList& links, int patience);
};

}  // namespace quorlen
