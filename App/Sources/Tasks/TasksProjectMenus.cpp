/*
 * Builds a project's menu, health dot and plan from the library's latest snapshot. The menu and
 * the dot start from a picker name, which projectOf turns into a project; the plan is asked for by
 * the project itself. A menu is filled once from the entries ProjectMenu gives for a few facts,
 * but its actions run later, so they capture copies of the project and its URLs, and guarded
 * pointers to this object, the opener and the tour. Focus, info and rename go back into the Tasks
 * controller, the last two also asking for the project's scope to be shown.
 */
#include "Tasks/TasksProjectMenus.h"
#include "Model/Library.h"
#include "Open/Opener.h"
#include "Panel/Palette.h"
#include "Projects/HealthDot.h"
#include "Projects/ProjectMenu.h"
#include "Tasks/TasksController.h"
#include "Welcome/Tour.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace quorlen {

TasksProjectMenus::TasksProjectMenus(TasksController& tasks, Library& library, QObject* parent)
    : QObject(parent), m_tasks(tasks), m_library(library)
{
}

// Looks the name up afresh in the latest snapshot, so the answer for one name can change or vanish
// between two calls.
std::optional<RootPath> TasksProjectMenus::projectOf(const QString& scope) const
{
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return std::nullopt;
    // The facts hold one name-to-scope map per snapshot, made from the unique picker names.
    const std::optional<TaskList::Scope> found = m_tasks.scopes().facts(snapshot).scope(scope);
    if (!found || !found->isProject()) return std::nullopt;
    return found->project;
}

// The caller owns the menu. The result is null when the name gives no project or the library has
// no URL for the project's root, so check it before use.
std::unique_ptr<QMenu> TasksProjectMenus::menu(const QString& scope)
{
    const std::optional<RootPath> found = projectOf(scope);
    if (!found) return nullptr;
    const RootPath project = *found;
    const std::optional<QUrl> rootUrl = m_library.url(project.root);
    if (!rootUrl) return nullptr;
    const QUrl folderUrl = QUrl::fromLocalFile(m_library.folder(project));
    const auto snapshot = m_library.snapshot();
    // A project the snapshot does not know still gets its menu: only canStopPromotion stays false.
    const std::optional<ProjectInfo> info = snapshot ? snapshot->project(project) : std::nullopt;

    // These facts are read once, here. A focus or promotion that changes while the menu is open
    // does not change its entries.
    ProjectMenu::Facts facts;
    facts.focused = m_tasks.focusQueue().kept().projects.contains(project);
    facts.tour = m_reach.tour && m_reach.tour->isTour(project);
    facts.canStopPromotion = info && info->canStopPromotion;

    auto menu = std::make_unique<QMenu>();
    menu->setObjectName(u"projectMenu"_s);
    QPointer<TasksProjectMenus> self(this);
    for (const ProjectMenu::Entry& entry : ProjectMenu::entries(facts)) {
        if (entry.isSeparator()) {
            menu->addSeparator();
            continue;
        }
        // A submenu rather than a plain action, so it is dealt with before the switch. Without an
        // opener its title stays in the menu, disabled.
        if (*entry.action == ProjectMenu::Action::openWith) {
            if (m_reach.opener) {
                menu->addMenu(m_reach.opener->openWithItem(folderUrl, menu.get()));
            } else {
                menu->addAction(entry.title)->setEnabled(false);
            }
            continue;
        }
        QAction* action = menu->addAction(entry.title);
        // The action is both sender and context, so the connection ends with the action and
        // nothing runs after it is deleted.
        const auto run = [action](auto work) {
            QObject::connect(action, &QAction::triggered, action, std::move(work));
        };
        switch (*entry.action) {
            case ProjectMenu::Action::focus:
                run([self, project] {
                    if (self) self->focusProject(project);
                });
                break;
            case ProjectMenu::Action::removeFocus:
                run([self, project] {
                    if (self) self->m_tasks.focusQueue().unfocusProject(project);
                });
                break;
            case ProjectMenu::Action::open:
                // Checked twice: here to enable the entry, and again on the click, as the opener
                // may be deleted in between.
                if (QPointer<Opener> opener = m_reach.opener) {
                    run([opener, folderUrl, rootUrl] {
                        if (opener) opener->openFolder(folderUrl, rootUrl);
                    });
                    // The editor is known once the disk around the folder has been read.
                    const QUrl pseudo =
                        QUrl::fromLocalFile(folderUrl.toLocalFile() + u"/.quorlen-folder"_s);
                    // The resolver is given a file path inside the folder, so /work/site is asked
                    // about as /work/site/.quorlen-folder. Passing the action as context ties the
                    // new title to the action's lifetime.
                    opener->resolve(pseudo, rootUrl)
                        .then(action, [action](const std::vector<EditorResolver::Choice>& c) {
                            action->setText(ProjectMenu::openTitle(c));
                        });
                } else {
                    action->setEnabled(false);
                }
                break;
            case ProjectMenu::Action::reveal:
                // The function is copied when the menu is built, so a later setReach does not
                // affect this menu. When none was set, the entry stays enabled and a click does
                // nothing.
                run([reveal = m_reach.reveal, folderUrl] {
                    if (reveal) reveal(folderUrl);
                });
                break;
            case ProjectMenu::Action::info:
                run([self, project] {
                    if (!self) return;
                    self->m_tasks.setInfoProject(project);
                    self->showProjectScope(project);
                });
                break;
            case ProjectMenu::Action::rename:
                run([self, project] {
                    if (!self) return;
                    self->m_tasks.editors().closeAdding();
                    // One rename at a time: the card's rename takes the place of a group header's.
                    self->m_tasks.editors().setRenaming(RenameTarget{project, false});
                    self->showProjectScope(project);
                });
                break;
            case ProjectMenu::Action::removeTour:
                run([tour = m_reach.tour] {
                    if (tour) tour->remove(true);
                });
                break;
            case ProjectMenu::Action::stopTreating:
                // The library does nothing while its index is not open.
                run([self, project] {
                    if (self) self->m_library.promote(project, false);
                });
                break;
            // Handled before the switch; the case is here so that the switch names this action
            // too.
            case ProjectMenu::Action::openWith:
                break;
        }
    }
    return menu;
}

// Finds the project's group in a freshly built list, since the focus queue wants the group's id
// and its present focus along with the project. Without a list or a matching group it still
// focuses the project, with an empty id and no focus.
void TasksProjectMenus::focusProject(const RootPath& project)
{
    const auto built =
        m_tasks.list(TaskList::Scope::of(project), true, false, SearchQuery(), std::nullopt,
                     std::nullopt, std::nullopt, false, m_tasks.timeSource().now());
    const TaskList::Group* group = nullptr;
    if (built)
        for (const TaskList::Group& candidate : built->groups)
            if (candidate.project == project) {
                group = &candidate;
                break;
            }
    m_tasks.focusQueue().focusBlock(TasksBlock::project(project), group ? group->id() : QString(),
                                    group ? group->focus : std::nullopt);
}

// Scopes are asked for by name, so the project is turned back into its picker name first. A
// project without one is left alone.
void TasksProjectMenus::showProjectScope(const RootPath& project)
{
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return;
    const std::optional<QString> name = m_tasks.scopes().facts(snapshot).name(project);
    if (name) m_tasks.requests().showScope(*name);
}

std::optional<QIcon> TasksProjectMenus::healthImage(const QString& scope) const
{
    const std::optional<RootPath> project = projectOf(scope);
    if (!project) return std::nullopt;
    const auto snapshot = m_library.snapshot();
    const auto health = snapshot->health().constFind(*project);
    // No health entry for the project means no image, and so does a health that HealthDot gives no
    // colour.
    if (health == snapshot->health().cend()) return std::nullopt;
    const auto colour = HealthDot::colour(&*health, Look::of(QGuiApplication::palette(), false));
    if (!colour) return std::nullopt;
    return dot(*colour);
}

QIcon TasksProjectMenus::dot(const QColor& colour)
{
    return HealthDot::dot(colour);
}

std::optional<Plan> TasksProjectMenus::plan(const RootPath& project) const
{
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return std::nullopt;
    // The path is relative to the root: docs/site gives docs/site/PLAN.md, while a project that is
    // the root itself has an empty path and gives PLAN.md, without a leading slash.
    const RootPath file{project.root,
                        project.path.isEmpty() ? u"PLAN.md"_s : project.path + u"/PLAN.md"_s};
    const auto found = snapshot->plans().find(file);
    if (found == snapshot->plans().end() || found->second.total() <= 0) return std::nullopt;
    return found->second;
}

}  // namespace quorlen
