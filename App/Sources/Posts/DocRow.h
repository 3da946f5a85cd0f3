#pragma once

#include "Model/FriendlyDate.h"
#include "Model/SearchQuery.h"
#include "Panel/Clickable.h"
#include "Posts/PostsController.h"
#include "Projects/WrittenDoc.h"

#include <QDateTime>
#include <QPointer>

#include <memory>
#include <optional>

class QMenu;

namespace quorlen {

class IndexSnapshot;

// One written document on a shelf's card: an open circle for a draft, a page for the others;
// its title with the search's hits marked; then its note (two lines at most) or its change date
// and, for a doc the project's checks find out of date, when it was last reviewed. A click opens
// the document in its editor; its menu opens, reveals and copies it and, for a note, offers the
// folder that would hold it as a blog. The row is one button for the keyboard and assistive
// technology.
class DocRow final : public Clickable {
    Q_OBJECT

public:
    DocRow(WrittenDoc doc, const PostsController::Shelf& shelf, PostsController& posts,
           bool withYear, const QString& query, QWidget* parent = nullptr);

    const WrittenDoc& doc() const { return m_doc; }
    // The second line as it reads now: the note, or the change date and the review line.
    std::optional<QString> noteText() const { return m_doc.note; }
    const QString& dateText() const { return m_date; }
    const std::optional<QString>& behindText() const { return m_behind; }
    // How many lines the title and the note take at the row's width now.
    int titleLines() const;
    int noteLines() const;

    // "Draft" for a draft, else "Doc" or "Note".
    static QString kind(const WrittenDoc& doc);
    // The kind, ": " and the title, with ", may be out of date" for a doc found behind.
    static QString spoken(const WrittenDoc& doc);
    static QString help(const QString& title);
    // "may be out of date · reviewed " and the review date with its year; none when the
    // document is not behind.
    static std::optional<QString> behindLine(const WrittenDoc& doc, const FriendlyDate& dates,
                                             const QDateTime& now);
    // "Treat “<folder>” as Blog" for a note in a folder that would hold it as a blog post, with
    // that folder; none for a doc or a file no blog folder would hold.
    struct BlogOffer {
        RootPath folder;
        QString title;
        bool operator==(const BlogOffer&) const = default;
    };
    static std::optional<BlogOffer> blogOffer(const WrittenDoc& doc, const IndexSnapshot* snapshot);
    // The row's menu: "Open", "Open With" and "Show in Folder" when the file has an address,
    // a divider, "Copy", and the blog offer after a divider.
    static std::unique_ptr<QMenu> menu(const WrittenDoc& doc, const QString& shelfName,
                                       const RootPath& shelfRef, PostsController& posts);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hoverChanged() override { update(); }

private:
    struct Laid;
    Laid lay(int width) const;
    void showMenu(const QPoint& at);

    WrittenDoc m_doc;
    QString m_shelfName;
    RootPath m_shelfRef;
    QPointer<PostsController> m_posts;
    SearchQuery m_search;
    QString m_date;
    std::optional<QString> m_behind;
    QPointer<QMenu> m_menu;
};

}  // namespace quorlen
