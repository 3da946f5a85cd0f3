#include "FreedMemory.h"
#include "Model/LibraryPaths.h"
#include "QuitTiming.h"
#include "QuorlenApp.h"
#include "Shell/EarlyForward.h"
#include "Shell/SingleCopy.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

#include <unistd.h>

int main(int argc, char** argv)
{
    quorlen::FreedMemory::setUpAllocator();
    // A copy already running takes this launch's request before anything of the display is
    // made here; otherwise the lock decides below, as ever.
    if (quorlen::EarlyForward::handOver(quorlen::SingleCopy::Places::standard(QString()).socket,
                                        quorlen::EarlyForward::links(argc, argv), 3000))
        return 0;
    // The panel keeps above other windows through X11; under Wayland the app asks for XWayland.
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") &&
        !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quorlen"));
    QApplication::setApplicationName(QStringLiteral("Quorlen"));
    QApplication::setDesktopFileName(QStringLiteral("quorlen"));
    // Hiding the panel or closing About never ends the app; only quitting does.
    QApplication::setQuitOnLastWindowClosed(false);

    QStringList links;
    for (const QString& argument : QApplication::arguments().mid(1))
        if (argument.startsWith(QStringLiteral("quorlen:"))) links << argument;

    // One copy holds the index: a later one hands its request over and ends.
    quorlen::SingleCopy copy(
        quorlen::SingleCopy::Places::standard(quorlen::LibraryPaths::standard().folder));
    const auto claim = copy.claim(links);
    if (claim.claim == quorlen::SingleCopy::Claim::forwarded) return 0;
    if (claim.claim == quorlen::SingleCopy::Claim::refused) {
        QTextStream(stderr) << claim.message << '\n';
        return 1;
    }

    quorlen::QuorlenApp app(quorlen::QuorlenApp::Places::standard(), &copy);
    // Each step in a turn of its own: the socket listens from the claim on, and a request
    // coming meanwhile is answered between two steps.
    app.start(quorlen::QuorlenApp::Pace::inTurns);
    app.open(links);
    const int status = QApplication::exec();
    quorlen::QuitTiming::reached("event loop ended");
    if (!app.finishStopping()) {
        // The engine did not stop in time: end without waiting for its thread.
        std::fflush(nullptr);
        ::_exit(status);
    }
    return status;
}
