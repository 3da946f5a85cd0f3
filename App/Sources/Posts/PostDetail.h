#pragma once

#include "Posts/PostTaskRow.h"
#include "Sites/HugoContent.h"
#include "Sites/HugoSite.h"
#include "Sites/Post.h"
#include "Snapshot/IndexedItem.h"
#include "Tasks/TasksHandle.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace quorlen {

class AddTaskButton;
class ChoiceRow;
class ItemSection;
class PanelState;
class PostRefusal;
class PostSummaryCard;
class PostsController;
class PublishWarning;

// The page of one post in the Posts tab: its summary card, its tasks grouped under the
// headings they stand under (each heading a link to its line in the file) with the form that
// adds one, the refusal of the last action on this post, and the choices to focus, edit,
// publish or view it on the site (or the publish question in their place). The post's file is
// outlined and its other fields read on a pool thread, again only when the post's change date
// or the site's build counter changes; the page follows the controller and the search as they
// change, keeping the open form and what was typed in it.
class PostDetail final : public QWidget {
    Q_OBJECT

public:
    // The tasks under one heading (none: above every heading), in line order.
    struct Section {
        std::optional<QString> title;
        std::vector<IndexedItem> tasks;
        bool operator==(const Section&) const = default;
    };
    // Where a section's heading links to: the file's name, ":" and the line counted from 1.
    struct Link {
        QString source;
        qsizetype line = 1;
        bool operator==(const Link&) const = default;
    };
    // What a load is for; a new change date or build counter reads the file again.
    struct DetailKey {
        std::optional<QDateTime> modified;
        int built = 0;
        bool operator==(const DetailKey&) const = default;
    };
    struct Sources {
        PostsController& posts;
        PanelState& state;
        // The Tasks side, for ticking a task and opening a line; none shows the tasks only.
        std::optional<TasksHandle> tasks = std::nullopt;
        // Where the present moment comes from (the controller's clock when empty).
        std::function<QDateTime()> now = {};
    };

    // Groups the tasks by their section, in the order of each group's first task.
    static std::vector<Section> sections(const std::vector<IndexedItem>& tasks);
    // The link of a section: the top of the file for tasks above every heading, else the first
    // heading of that text in the outline; none without an outline or such a heading.
    static std::optional<Link> link(const std::optional<QString>& title,
                                    const std::optional<HugoContent::Outline>& outline,
                                    const QString& path);

    PostDetail(Post post, HugoSite site, Sources sources, QWidget* parent = nullptr);
    ~PostDetail() override;

    const Post& post() const { return m_post; }
    // The loads started so far, and whether the last one has answered.
    int loads() const { return m_loads; }
    bool loaded() const { return m_loaded; }
    const std::optional<HugoContent::Outline>& outline() const { return m_outline; }
    const std::optional<QUrl>& live() const { return m_live; }

    PostSummaryCard* summaryCard() const { return m_summary; }
    QLabel* openCount() const { return m_count; }
    AddTaskButton* addButton() const { return m_add; }
    PostTaskRow* taskRow() const { return m_row; }
    // "No tasks in this post." or "No matching tasks.", else null.
    QLabel* emptyLine() const { return m_empty; }
    const std::vector<ItemSection*>& sectionViews() const { return m_sections; }
    ChoiceRow* choiceRow() const { return m_choices; }
    // Whether the row's last choice is its primary one.
    bool choicesHavePrimary() const { return m_primary; }
    PublishWarning* publishWarning() const { return m_warning; }
    PostRefusal* refusalView() const { return m_refusal; }

private:
    void follow();
    void load();
    void refreshTasks();
    void refreshRow();
    void refreshRefusal();
    void refreshChoices();
    std::vector<IndexedItem> shownTasks() const;
    void openAt(qsizetype line);

    Post m_post;
    HugoSite m_site;
    Sources m_sources;

    std::optional<DetailKey> m_key;
    int m_loads = 0;
    bool m_loaded = false;
    std::optional<HugoContent::Outline> m_outline;
    std::optional<QUrl> m_live;
    bool m_liveDraft = false;

    QVBoxLayout* m_column = nullptr;
    PostSummaryCard* m_summary = nullptr;
    QWidget* m_tasksCard = nullptr;
    QLabel* m_count = nullptr;
    AddTaskButton* m_add = nullptr;
    QWidget* m_lead = nullptr;
    QPointer<PostTaskRow> m_row;
    QWidget* m_body = nullptr;
    QLabel* m_empty = nullptr;
    std::vector<ItemSection*> m_sections;
    QStringList m_tasksShape;
    QWidget* m_refusalBox = nullptr;
    PostRefusal* m_refusal = nullptr;
    QString m_refusalShape;
    QWidget* m_choicesBox = nullptr;
    ChoiceRow* m_choices = nullptr;
    PublishWarning* m_warning = nullptr;
    QString m_choicesShape;
    bool m_primary = false;
};

}  // namespace quorlen
