#pragma once

#include "Posts/PostsViewParts.h"
#include "Posts/SiteCardModel.h"
#include "Sites/HugoSite.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QLabel;
class QVBoxLayout;

namespace quorlen {

class AddTaskButton;
class ItemSection;
class PanelState;
class PostsController;
class QuietButton;
class PreviewDeck;
class PreviewNote;
class SiteDetails;
class SiteName;

// One site's card on the Posts tab: its name, the new-post button, the site's details when the
// tab shows the site alone, and its posts in sections (live drafts, drafts with the new-post
// form while a post is being started, published posts). In the list of all sites it shows the
// first three published posts and "More"; alone, every published post by year, of which only a
// first batch of rows is made and more as the list is scrolled toward them. The card keeps no
// state: it is made again from the controller and the panel state when they change.
class SiteCard final : public QWidget {
    Q_OBJECT

public:
    struct Sources {
        PostsController& posts;
        PanelState& state;
        PostsViewParts parts;
    };

    SiteCard(const HugoSite& site, bool everything, Sources sources, QWidget* parent = nullptr);
    ~SiteCard() override;

    // The rows made at first and the rows each growth adds, in the year sections.
    static constexpr int firstRows = 80;
    static constexpr int moreRows = 200;

    const HugoSite& site() const { return m_site; }
    bool everything() const { return m_everything; }
    const SiteCardModel::Sections& sections() const { return m_sections; }
    SiteName* name() const { return m_name; }
    AddTaskButton* newPostButton() const { return m_add; }
    SiteDetails* details() const { return m_details; }
    PreviewDeck* deck() const { return m_deck; }
    PreviewNote* previewNote() const { return m_previewNote; }
    QuietButton* moreButton() const { return m_more; }
    // The empty card's note; none when the card lists something.
    QLabel* note() const { return m_note; }
    // The titles of the sections made now, in order.
    QStringList sectionTitles() const;
    // The year sections' rows made now, and whether some are still to be made.
    int realisedRows() const { return m_realised; }
    bool hasMore() const;
    // Makes up to `rows` more rows of the year sections.
    void grow(int rows = moreRows);
    // The year section with this title (whose identity is "year-" and the title), made now
    // when it was not yet; none when the card has no such section.
    ItemSection* yearSection(const QString& title);

private:
    QWidget* section(const QString& title, const std::vector<Post>& posts, bool form,
                     QWidget* parent);
    QWidget* row(const Post& post, QWidget* parent) const;

    HugoSite m_site;
    bool m_everything;
    Sources m_sources;
    SiteCardModel::Sections m_sections;
    SiteName* m_name = nullptr;
    AddTaskButton* m_add = nullptr;
    SiteDetails* m_details = nullptr;
    PreviewDeck* m_deck = nullptr;
    PreviewNote* m_previewNote = nullptr;
    QuietButton* m_more = nullptr;
    QLabel* m_note = nullptr;
    std::vector<QPointer<ItemSection>> m_made;
    // The year sections: their column, the ones made, and where the making stopped.
    QWidget* m_years = nullptr;
    QVBoxLayout* m_yearColumn = nullptr;
    std::vector<ItemSection*> m_yearSections;
    QVBoxLayout* m_lastRows = nullptr;
    size_t m_nextYear = 0;
    size_t m_nextPost = 0;
    int m_realised = 0;
};

}  // namespace quorlen
