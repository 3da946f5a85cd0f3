/*
 * Joins the dock panel to the posts controller: the panel's calls become questions to the
 * controller or changes to what it has open, and the panel state's Posts callbacks are answered
 * from it. The callbacks are installed by wired() and don't reach through the tab, while the tab's
 * own methods use plain references, so the controller and the state must outlive it.
 */
#include "Shell/PostsTab.h"

#include "Model/StateKeys.h"
#include "Posts/PostsController.h"

#include <QApplication>
#include <QJsonObject>
#include <QMenu>
#include <QPointer>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace quorlen {

PostsTab::PostsTab(PostsController& posts, PanelState& state, QObject* parent)
    : PanelTab(parent), m_posts(posts), m_state(state)
{
}

std::unique_ptr<PostsTab> PostsTab::wired(PostsController& posts, PanelState& state)
{
    // The pointer turns null when the controller is destroyed, so callbacks still held by the
    // state then answer with nothing.
    QPointer<PostsController> controller(&posts);
    state.postsBack = [controller](const QString& scope) -> std::optional<QString> {
        return controller ? controller->back(scope) : std::nullopt;
    };
    state.detailTitle = [controller]() -> std::optional<QString> {
        if (!controller) return std::nullopt;
        const auto open = controller->detailPost();
        return open ? std::optional<QString>(open->post.title) : std::nullopt;
    };
    // The title must match the open post's, so a question about another title gets none rather
    // than this post's site.
    state.detailSite = [controller](const QString& title) -> std::optional<QString> {
        if (!controller) return std::nullopt;
        const auto open = controller->detailPost();
        if (!open || open->post.title != title) return std::nullopt;
        return open->site.name;
    };
    // The handler set so far is kept for the other tabs, so it must be in place before this runs;
    // one assigned later would replace the Posts menu too.
    auto before = state.scopeMenu;
    state.scopeMenu = [controller, &state, before](const QString& scope) -> std::unique_ptr<QMenu> {
        if (state.tab() == PanelState::Tab::posts)
            return controller ? controller->siteMenu(scope, state) : nullptr;
        return before ? before(scope) : nullptr;
    };
    return std::make_unique<PostsTab>(posts, state);
}

std::vector<PanelState::Tab> PostsTab::tabs() const
{
    return {PanelState::Tab::posts};
}

// Each call closes one thing and stops. With the add-task row and a refusal both up, the first
// call closes the row, the second the refusal, and the third returns false.
bool PostsTab::cancel()
{
    if (m_posts.publishAsking()) {
        m_posts.setPublishAsking(std::nullopt);
        return true;
    }
    if (m_posts.addingTask()) {
        m_posts.setAddingTask(std::nullopt);
        return true;
    }
    if (m_posts.refusal()) {
        m_posts.setRefusal(std::nullopt);
        return true;
    }
    return false;
}

bool PostsTab::undo()
{
    const std::vector<Post> visible =
        m_posts.visiblePosts(m_state.scope(PanelState::Tab::posts), m_state.query());
    QPointer<PostsTab> self(this);
    m_posts.undo(visible, {}, [self](const RootPath& file, const RefusalText& text) {
        if (self) emit self->refusedElsewhere(file, text);
    });
    // True whatever came of the undo: a refusal arrives through the callback, not through this
    // result.
    return true;
}

bool PostsTab::listKey(const QKeyEvent&)
{
    return false;
}

bool PostsTab::enterList()
{
    return false;
}

void PostsTab::addMenuItems(QMenu&) {}

QStringList PostsTab::stateKeys() const
{
    return {StateKeys::postsDetail.text()};
}

void PostsTab::reset()
{
    m_posts.setDetail(std::nullopt);
}

void PostsTab::leave()
{
    // An open post page, question or refusal is not closed here.
    m_posts.setAddingTask(std::nullopt);
}

void PostsTab::addStatus(QJsonObject& status) const
{
    if (const auto open = m_posts.detailPost()) status.insert(u"post"_s, open->post.title);
    if (const auto& detail = m_posts.detail()) status.insert(u"postFile"_s, detail->file.path);
    // Where Today's draft line stands on the screen, while one is shown.
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->objectName() != u"draftLine"_s || !widget->isVisible()) continue;
        const QPoint middle = widget->mapToGlobal(widget->rect().center());
        status.insert(u"draftLine"_s, QJsonObject{{u"x"_s, middle.x()}, {u"y"_s, middle.y()}});
        break;
    }
}

std::optional<RootPath> PostsTab::placeOf(const QString& title) const
{
    // A site's name picks the site's folder, before a project of the same name.
    if (const auto site = m_posts.site(title)) return site->ref;
    return m_posts.project(title);
}

std::optional<QString> PostsTab::scopeAt(const RootPath& place) const
{
    return m_posts.scopeName(place);
}

}  // namespace quorlen
