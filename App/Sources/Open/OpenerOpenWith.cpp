/*
 * Builds the "Open With" submenu from the last reading of the installed apps, without starting a
 * new one. The file's type selects the entries, ProjectMenu decides where separators go among
 * them, and a triggered action hands the file and the entry's path back to the opener.
 */
#include "Open/InstalledApps.h"
#include "Open/Opener.h"
#include "Open/XdgApps.h"
#include "Projects/ProjectMenu.h"

#include <QAction>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QMimeDatabase>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorlen {

QMenu* Opener::openWithItem(const QUrl& file, QWidget* parent)
{
    auto* submenu = new QMenu(u"Open With"_s, parent);
    submenu->setObjectName(u"openWithMenu"_s);
    submenu->menuAction()->setObjectName(u"openWith"_s);
    std::vector<const DesktopEntry*> apps;
    // Held until the method ends, because `apps` points into it.
    const std::shared_ptr<const XdgApps> installed = m_installed.latest();
    if (installed) {
        const QString path = file.toLocalFile();
        const QMimeType type = QFileInfo(path).isDir()
                                   ? QMimeDatabase().mimeTypeForName(u"inode/directory"_s)
                                   : QMimeDatabase().mimeTypeForFile(path);
        apps = installed->openWith(type);
    }
    QPointer<Opener> opener(this);
    for (const ProjectMenu::AppLine& line : ProjectMenu::openWithLines(qsizetype(apps.size()))) {
        if (!line.app) {
            submenu->addSeparator();
            continue;
        }
        const DesktopEntry& entry = *apps[size_t(*line.app)];
        QAction* action = submenu->addAction(QIcon::fromTheme(entry.icon), entry.name);
        // The menu belongs to `parent`, not to the opener, so the action checks that the opener
        // still exists. It copies the path because the entry may be gone by then.
        connect(action, &QAction::triggered, submenu,
                [opener, file, app = QUrl::fromLocalFile(entry.location)] {
                    if (opener) opener->openWith(file, app);
                });
    }
    submenu->menuAction()->setEnabled(!submenu->isEmpty());
    return submenu;
}

}  // namespace quorlen
