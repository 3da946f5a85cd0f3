#include "QuorlenApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quorlen"));
    QApplication::setApplicationName(QStringLiteral("Quorlen"));
    quorlen::QuorlenApp app;
    app.start();
    return QApplication::exec();
}
