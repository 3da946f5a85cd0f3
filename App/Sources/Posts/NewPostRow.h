#pragma once

#include "Posts/HugoError.h"
#include "Sites/HugoNewPost.h"
#include "Sites/HugoSite.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QMenu;

namespace quorlen {

class CardField;
class EditCard;
class PanelState;
class PostsController;

// The inline form that makes a new post in a Hugo site: a title, the section it goes in and
// the choice between a folder post and a single file, with the exact path shown as the user
// types. The controller makes the post; its failure shows under the card. The form's state
// is its own and starts afresh each time the form opens.
class NewPostRow final : public QWidget {
    Q_OBJECT

public:
    NewPostRow(const HugoSite& site, PostsController& posts, PanelState& state,
               QWidget* parent = nullptr);
    ~NewPostRow() override;

    // The site as the latest snapshot has it; a section it lost falls back to the last one.
    void setSite(const HugoSite& site);

    // What the card shows now.
    std::vector<HugoNewPost::Section> sections() const;
    HugoNewPost::Section section() const;
    bool bundle() const;
    QString shownPath() const;
    // Whether the path is taken, as last found off the interface thread for this very path;
    // false until that answer comes.
    bool alreadyThere() const;
    bool canCreate() const;
    QString destination() const;
    QString note() const;
    bool working() const { return m_working; }
    const std::optional<HugoError>& problem() const { return m_problem; }
    EditCard* card() const { return m_card; }
    CardField* field() const { return m_field; }
    QLabel* problemLine() const { return m_problemLine; }
    // The section menu as it would open now; the caller owns it.
    std::unique_ptr<QMenu> sectionMenu();

    // The card's actions: Create (the button or Return) and Cancel (the button or Escape).
    void create();
    void cancel();

private:
    QString title() const;
    void chooseSection(int index);
    void chooseBundle(bool bundle);
    void chosen();
    void textChanged();
    // Asks the pool whether the shown path is taken; the answer redraws the card.
    void lookAtPath();
    void render();
    void refresh();
    void popMenu(QWidget* at);

    HugoSite m_site;
    PostsController& m_posts;
    // For the view of a failed hugo's report, which offers a task for its error line.
    PanelState& m_state;
    int m_section = 0;
    std::optional<bool> m_bundle;
    bool m_working = false;
    std::optional<HugoError> m_problem;
    int m_focus = 0;
    // The shown path the pool last found taken; none once an answer for it found it free.
    std::optional<QString> m_taken;

    CardField* m_field;
    EditCard* m_card = nullptr;
    QLabel* m_problemLine = nullptr;
    // What the card was last built with: a change of any of these builds it again.
    struct Shape {
        bool warns = false;
        bool working = false;
        std::optional<HugoError> problem;
        QString destination;
        bool operator==(const Shape&) const = default;
    };
    std::optional<Shape> m_shape;
};

}  // namespace quorlen
