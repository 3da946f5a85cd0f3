#pragma once

#include "Panel/PanelTab.h"
#include "Rows/RefusalText.h"

#include <memory>

namespace quorlen {

class PostsController;

// The Posts tab as the dock panel sees it: Escape closes the open question, form or add-task
// row; Ctrl+Z undoes the app's last write, with a refusal shown beside the post it concerns;
// the scope title's menu and the post page's way back come from the controller.
class PostsTab final : public PanelTab {
    Q_OBJECT

public:
    PostsTab(PostsController& posts, PanelState& state, QObject* parent = nullptr);

    // The tab with the panel state's Posts callbacks set to the controller.
    static std::unique_ptr<PostsTab> wired(PostsController& posts, PanelState& state);

    std::vector<PanelState::Tab> tabs() const override;
    bool cancel() override;
    bool undo() override;
    bool listKey(const QKeyEvent& event) override;
    bool enterList() override;
    void addMenuItems(QMenu& menu) override;
    QStringList stateKeys() const override;
    void reset() override;
    void leave() override;
    void addStatus(QJsonObject& status) const override;
    std::optional<RootPath> placeOf(const QString& title) const override;
    std::optional<QString> scopeAt(const RootPath& place) const override;

signals:
    // An undo refused for a file the tab does not list: the panel shows it elsewhere.
    void refusedElsewhere(const RootPath& file, const RefusalText& text);

private:
    PostsController& m_posts;
    PanelState& m_state;
};

}  // namespace quorlen
