#pragma once

#include "Cards/YearRow.h"
#include "Paths/RootPath.h"
#include "Posts/PostsViewParts.h"
#include "Posts/SiteCard.h"
#include "Today/EmptyNote.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace quorlen {

struct HugoSite;
class Tween;
class PanelState;
class PostsController;
class SuggestionCard;

// The Posts tab's page. For the tab's scope it lists one post's page, one site (its year row,
// its card with every post, the sites nested in it and the folders inside it that look like
// blogs), one project's writing shelf (likewise), or the whole library: every shown site and
// shelf in name order, then the folders that look like blogs and the sites the user hid. A
// search that shows no card says "Nothing matches.". The page is made again when anything it
// reads changes; its scroll position stays.
class PostsView final : public QWidget {
    Q_OBJECT

public:
    struct Sources {
        PostsController& posts;
        PanelState& state;
        // No watched folder, none being added, not catching up.
        std::function<bool()> nothingGranted = [] { return false; };
        std::function<bool()> catchingUp = [] { return false; };
        std::function<void(const RootPath& folder)> dismissBlogSuggestion;
        PostsViewParts parts;
        // The head of the page: today's focus, and the picked project's card.
        std::function<QWidget*(QWidget* parent)> todaysFocus;
        std::function<QWidget*(const RootPath& project, QWidget* parent)> projectCard;
        std::function<QWidget*(QWidget* parent)> obsidianHint;
    };
    enum class Shows { nothing, note, post, site, shelf, all };

    explicit PostsView(Sources sources, QWidget* parent = nullptr);
    ~PostsView() override;

    // Makes the page again on the next turn of the event loop; several asks make one.
    void rebuild();
    void rebuildNow();

    Shows shows() const { return m_shows; }
    QScrollArea* scroll() const { return m_scroll; }
    // What is drawn now.
    std::vector<SiteCard*> siteCards() const;
    std::vector<SuggestionCard*> suggestionCards() const;
    YearRow* yearRow() const { return m_yearRow; }
    std::optional<QString> note() const;
    // Scrolls the list to the top of a year's section of the site or shelf shown alone, under a
    // spring of 0.3 s unless reduced motion is asked.
    void jump(const QString& year);

private:
    void build();
    void clear();
    void add(QWidget* widget);
    void buildSite(const QString& scope);
    void buildShelf(const RootPath& project, const QString& scope);
    void buildAll();
    void nested(const RootPath& folder, const QString& name);
    SiteCard* siteCard(const HugoSite& site, bool everything);
    void growNearEnd();
    void dropPage();

    Sources m_sources;
    QVBoxLayout* m_head = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column = nullptr;
    QPointer<YearRow> m_yearRow;
    QPointer<SiteCard> m_alone;
    QPointer<EmptyNote> m_note;
    // The open post's page, kept while the same post is shown.
    QPointer<QWidget> m_page;
    RootPath m_pageFile;
    std::vector<QPointer<QWidget>> m_parts;
    std::optional<QString> m_scope;
    Shows m_shows = Shows::nothing;
    bool m_pending = false;
    std::unique_ptr<Tween> m_jumping;
};

}  // namespace quorlen
