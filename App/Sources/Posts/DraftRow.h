#pragma once

#include "Panel/Clickable.h"
#include "Posts/PostsController.h"

#include <QDateTime>

#include <functional>
#include <optional>

namespace quorlen {

class PanelState;
class RowStamp;

// One unfinished piece of writing on the Today page: the post's state mark (an open circle for
// a note), the title on at most two lines and, when the draft has a real change date, how long
// ago it changed (or, among the stale blocks, since when it is stale). The row lights up under
// the pointer and is one button for the keyboard and assistive technology: a click, Return or
// Space opens the draft through the controller.
class DraftRow final : public Clickable {
    Q_OBJECT

public:
    // `now`: where the stamp's present moment comes from (the system clock when empty).
    DraftRow(PostsController::Draft draft, PostsController& posts, PanelState& state, bool cold,
             std::function<QDateTime()> now = {}, QWidget* parent = nullptr);

    const PostsController::Draft& draft() const { return m_draft; }
    bool live() const { return m_live; }
    // The stamp, or null for a post without a change date.
    RowStamp* stamp() const { return m_stamp; }
    // How many lines the title takes at the row's width now (two at most).
    int titleLines() const;

    // "Open " + title and "Draft: " + title.
    static QString help(const QString& title);
    static QString spoken(const QString& title);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hoverChanged() override { update(); }

private:
    int titleWidth(int width) const;
    void placeStamp();

    PostsController::Draft m_draft;
    bool m_live = false;
    RowStamp* m_stamp = nullptr;
};

}  // namespace quorlen
