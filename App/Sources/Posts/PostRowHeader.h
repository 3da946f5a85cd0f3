#pragma once

#include "Model/FriendlyDate.h"
#include "Model/SearchQuery.h"
#include "Panel/Clickable.h"
#include "Rows/ChipRenderer.h"
#include "Sites/Post.h"

#include <QDateTime>
#include <QPoint>

#include <functional>
#include <optional>

namespace quorlen {

class PostRowChip;

// The clickable part of a post's row: the state mark, the title (wrapping, never cut) with the
// open-task and focus chips after it, and a second line with the post's note, or else its
// section and date. A click opens the post, a double click edits it (the click before it has
// opened the post already), the context menu, the menu key and Shift+F10 ask for the post's
// menu. It draws what it is given and acts only through the functions it is handed.
class PostRowHeader final : public Clickable {
    Q_OBJECT

public:
    struct Shown {
        Post post;
        bool live = false;
        int open = 0;  // open tasks not snoozed now
        bool focus = false;
        QString meta;  // the section and date line, when the post has no note
        SearchQuery search;
    };
    struct Actions {
        std::function<void()> open;
        std::function<void()> edit;
        // Pops the post's menu up at a point on the screen.
        std::function<void(const QPoint& at)> menu;
    };

    PostRowHeader(Shown shown, Actions actions, QWidget* parent = nullptr);

    // What the second line says without a note: the section, the date text, or the section
    // and the date text in parentheses; empty when the post has neither.
    static QString meta(const Post& post, const FriendlyDate& dates, const QDateTime& now,
                        bool withYear);
    // "Draft", "Live draft" or "Published".
    static QString stateWord(bool draft, bool live);
    // The open-task chip's text and what assistive technology hears for it.
    static QString openText(int open);
    static QString openLabel(int open);

    const Shown& shown() const { return m_shown; }
    void setLive(bool live);
    // A new count of open tasks, or the focus came or went.
    void setCounts(int open, bool focus);
    // The chips shown now, or null.
    PostRowChip* openChip() const { return m_openChip; }
    PostRowChip* focusChip() const { return m_focusChip; }
    // The second line as drawn, or empty when there is none.
    QString secondLine() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hoverChanged() override { update(); }

private:
    struct Laying {
        int width = -1;
        ChipRenderer::Laid title;
        std::optional<ChipRenderer::Laid> second;
        QPointF titleAt;
        QPointF secondAt;
        int height = 0;
    };

    const Laying& laid(int width) const;
    ComposedText titleText(Look look) const;
    std::optional<ComposedText> secondText(Look look) const;
    void makeChips();
    void placeChips();
    void name();

    Shown m_shown;
    Actions m_actions;
    PostRowChip* m_openChip = nullptr;
    PostRowChip* m_focusChip = nullptr;
    mutable Laying m_laying;
};

}  // namespace quorlen
