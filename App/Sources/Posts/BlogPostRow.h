#pragma once

#include "Paths/RootPath.h"
#include "Sites/HugoSite.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;

namespace quorlen {

class CardField;
class EditCard;
class PostsController;

// The inline form that makes a new post in a site not built with Hugo: a title only, with the
// path the site's rules give it shown as the user types. The controller makes the post; its
// failure shows under the card.
class BlogPostRow final : public QWidget {
    Q_OBJECT

public:
    BlogPostRow(const HugoSite& site, PostsController& posts, QWidget* parent = nullptr);
    ~BlogPostRow() override;

    void setSite(const HugoSite& site);

    // What the card shows now.
    QString trimmedTitle() const;
    RootPath file() const;
    QString shownPath() const;
    // Whether the path is taken, as last found off the interface thread for this very path;
    // false until that answer comes.
    bool alreadyThere() const;
    bool canCreate() const;
    QString note() const;
    bool working() const { return m_working; }
    const std::optional<QString>& problem() const { return m_problem; }
    EditCard* card() const { return m_card; }
    CardField* field() const { return m_field; }
    QLabel* problemLine() const { return m_problemLine; }

    void create();
    void cancel();

private:
    void textChanged();
    // Asks the pool whether the path the title gives is taken; the answer redraws the card.
    void lookAtPath();
    void refresh();
    void render();

    HugoSite m_site;
    PostsController& m_posts;
    bool m_working = false;
    std::optional<QString> m_problem;
    // The path the pool last found taken; none once an answer for the shown path found it free.
    std::optional<RootPath> m_taken;

    CardField* m_field;
    EditCard* m_card = nullptr;
    QLabel* m_problemLine = nullptr;
    struct Shape {
        bool warns = false;
        std::optional<QString> problem;
        bool operator==(const Shape&) const = default;
    };
    std::optional<Shape> m_shape;
};

}  // namespace quorlen
