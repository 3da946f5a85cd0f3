#pragma once

#include "Model/Plan.h"
#include "Paths/RootPath.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QColor;
class QMenu;

namespace quorlen {

class Library;
class Opener;
class TasksController;
class Tour;

// The project menu and the health dot of a project scope, found by its picker name, and a
// project's plan; a part of the Tasks controller. None for Today, All tasks or a name no scope
// has.
class TasksProjectMenus final : public QObject {
    Q_OBJECT

public:
    // What the menu reaches beyond the Tasks side.
    struct Reach {
        QPointer<Opener> opener;
        QPointer<Tour> tour;
        std::function<void(const QUrl& folder)> reveal;  // shows it in the file manager
    };

    TasksProjectMenus(TasksController& tasks, Library& library, QObject* parent = nullptr);

    void setReach(Reach reach) { m_reach = std::move(reach); }
    std::unique_ptr<QMenu> menu(const QString& scope);
    std::optional<QIcon> healthImage(const QString& scope) const;
    // A project's PLAN.md plan when it holds items.
    std::optional<Plan> plan(const RootPath& project) const;

private:
    static QIcon dot(const QColor& colour);
    std::optional<RootPath> projectOf(const QString& scope) const;
    void focusProject(const RootPath& project);
    void showProjectScope(const RootPath& project);

    TasksController& m_tasks;
    Library& m_library;
    Reach m_reach;
};

}  // namespace quorlen
