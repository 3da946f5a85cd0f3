#pragma once

#include "Model/FriendlyDate.h"
#include "Posts/PostFields.h"
#include "Posts/PostSummary.h"
#include "Sites/HugoSite.h"
#include "Sites/Post.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

#include <optional>
#include <vector>

class QGridLayout;
class QLabel;

namespace quorlen {

class Clickable;
class FoldChevron;
class PanelState;
class PostsController;
class ProgressBar;

// The card at the head of a post's page: the title, then a fold line with the post's state,
// date and done tasks (and a bar of them), which opens a grid of the post's details: its
// state, working note, tasks, words, other front-matter fields, a link to the live page and
// the file's path, which shows the file in the file manager. It starts folded.
class PostSummaryCard final : public QWidget {
    Q_OBJECT

public:
    struct Shown {
        Post post;
        HugoSite site;
        std::optional<HugoContent::Outline> outline;
        std::optional<QUrl> live;
        bool liveDraft = false;
        // The post's other front-matter fields, in their order.
        std::vector<PostSummary::Field> fields;
        // The panel the card stands in, for the preview's server details; none outside it.
        PanelState* panel = nullptr;
    };

    // `now`: where the present moment comes from, for the year rule (the system clock when
    // empty).
    PostSummaryCard(Shown shown, PostsController& posts, FriendlyDate dates,
                    std::function<QDateTime()> now = {}, QWidget* parent = nullptr);

    // The fields as read again from the post's file.
    void setFields(std::vector<PostSummary::Field> fields);
    // Everything the card shows, as the page has it now (a new load, a new version of the post).
    void setShown(Shown shown);
    const Shown& shown() const { return m_shown; }
    // A front-matter field as the card lists it.
    static PostSummary::Field field(const PostFields::Field& field);

    bool isOpen() const { return m_open; }
    Clickable* foldLine() const { return m_fold; }
    QLabel* summaryLabel() const { return m_summary; }
    // The task bar, or null without tasks.
    ProgressBar* bar() const { return m_bar; }
    // The details grid while open, else null.
    QWidget* details() const { return m_details; }
    // The rows the grid shows now.
    const std::vector<PostSummary::Row>& rows() const { return m_rows; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PostSummary::Given given() const;
    void refresh();
    void toggle();
    void makeDetails();

    Shown m_shown;
    PostsController& m_posts;
    FriendlyDate m_dates;
    std::function<QDateTime()> m_now;
    bool m_open = false;
    Clickable* m_fold = nullptr;
    FoldChevron* m_chevron = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_summary = nullptr;
    ProgressBar* m_bar = nullptr;
    QWidget* m_details = nullptr;
    std::vector<PostSummary::Row> m_rows;
};

}  // namespace quorlen
