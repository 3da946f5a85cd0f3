#pragma once

#include "Mutations/NewTaskPostPlacement.h"
#include "Rows/RefusalText.h"
#include "Sites/Post.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QMenu;

namespace quorlen {

class CardField;
class EditCard;
class PostsController;

// The inline form that adds a task to a post: the text, where in the post it goes (the end of
// one of its sections, or the top after its front matter), Return to add and close, Ctrl+Return
// to add and keep the form for another, Escape to close. The post's sections are read away
// from the interface thread when the form opens. The write is the library's journalled "Add
// Task", so the undo takes it back. A submit while one is still being written is ignored, so a
// quick double Return writes once.
class PostTaskRow final : public QWidget {
    Q_OBJECT

public:
    using Placement = NewTask::PostPlacement;

    PostTaskRow(Post post, PostsController& posts, QWidget* parent = nullptr);
    ~PostTaskRow() override;

    // The section name, or "Top of the post".
    static QString label(const Placement& placement);
    static QString note(const Placement& placement);

    QString text() const;
    const QStringList& sections() const { return m_sections; }
    const Placement& placement() const { return m_placement; }
    const std::optional<RefusalText>& refusal() const { return m_refusal; }
    bool read() const { return m_read; }
    bool adding() const { return m_adding; }
    QString destination() const;
    EditCard* card() const { return m_card; }
    CardField* field() const { return m_field; }
    // The placement menu as it would open now; the caller owns it.
    std::unique_ptr<QMenu> placementMenu();

    // Return in the field (`again` with Ctrl held) and the card's verb.
    void submit(bool again);

private:
    void readSections();
    void choose(const Placement& placement);
    void close();
    void raiseFocus();
    void render();
    void popMenu(QWidget* at);

    Post m_post;
    PostsController& m_posts;
    QStringList m_sections;
    Placement m_placement = Placement::top();
    std::optional<RefusalText> m_refusal;
    int m_focus = 0;
    bool m_read = false;
    bool m_adding = false;
    CardField* m_field;
    EditCard* m_card = nullptr;
};

}  // namespace quorlen
