/*
 * Shows one document as a row: an icon, a title and below it either a note or the date with an
 * out-of-date remark. The static functions work out the words and the menu from the document
 * alone, without a row. lay computes the text layout and height for a width; the size functions
 * and paintEvent both go through it, so the space asked for matches what is drawn. A click opens
 * the file, while right click, the menu key and Shift+F10 lead to showMenu.
 */
#include "Posts/DocRow.h"

#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/PlatformWording.h"
#include "Panel/PopupMenu.h"
#include "Panel/Symbols.h"
#include "Panel/Typeface.h"
#include "Posts/BlogSuggestionCard.h"
#include "Rows/ChipRenderer.h"
#include "Rows/ComposedText.h"
#include "Sites/BlogIndex.h"
#include "Snapshot/IndexSnapshot.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Written at the standard body size and scaled where used (`Metrics`).
constexpr int kPadY = 5;
constexpr int kPadX = 4;
constexpr int kGap = 8;
constexpr int kIcon = 18;
constexpr int kRadius = 7;
constexpr int kLineGap = 1;
constexpr int kDateGap = 6;
constexpr int kNoteLines = 2;

int textLeft()
{
    // The parts are scaled one by one, as the painting does it; at the standard size the text
    // starts at 4 + 18 + 8 = 30.
    return Metrics::scaled(kPadX) + Metrics::scaled(kIcon) + Metrics::scaled(kGap);
}

QFont titleFont(WrittenDoc::Kind kind)
{
    if (kind == WrittenDoc::Kind::note) return Typeface::sized(13, QFont::Medium);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The size comes from Typeface, so the fixed-width font follows the same type scale as the
    // other text.
    mono.setPointSizeF(Typeface::sized(12).pointSizeF());
    return mono;
}

QFont dateFont()
{
    return Typeface::sized(11);
}

template <class Action>
QAction* item(QMenu& menu, const QString& title, Action action)
{
    QAction* added = menu.addAction(title);
    // The action is also the context object, so the connection and whatever the function captured
    // go away with the menu entry.
    QObject::connect(added, &QAction::triggered, added, std::move(action));
    return added;
}

}  // namespace

// The result of one layout pass. The texts are kept beside their layouts because drawing needs
// both; noteLaid has content only with a note, and dateHeight is set only without one.
struct DocRow::Laid {
    ComposedText title;
    ChipRenderer::Laid titleLaid;
    std::optional<ComposedText> note;
    ChipRenderer::Laid noteLaid;
    qreal dateHeight = 0;
    int height = 0;
};

DocRow::DocRow(WrittenDoc doc, const PostsController::Shelf& shelf, PostsController& posts,
               bool withYear, const QString& query, QWidget* parent)
    : Clickable(parent, Form::view),
      m_doc(std::move(doc)),
      m_shelfName(shelf.name),
      m_shelfRef(shelf.ref),
      m_posts(&posts),
      m_search(query)
{
    setObjectName(u"docRow"_s);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The doc parameter has been moved from, so the body must read m_doc.
    setToolTip(help(m_doc.title));
    setAccessibleName(spoken(m_doc));
    const FriendlyDate dates = posts.dates();
    const QDateTime now = posts.now();
    // The date texts are made once, here, so wording relative to now doesn't move on while the row
    // exists.
    m_date = dates.string(m_doc.modified, now, withYear);
    m_behind = behindLine(m_doc, dates, now);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_posts) m_posts->openFile(m_doc.file);
    });
}

QString DocRow::help(const QString& title)
{
    return u"Open "_s + title;
}

QString DocRow::kind(const WrittenDoc& doc)
{
    // Being a draft outranks the kind, so a draft note is announced as "Draft: " and its title.
    if (doc.isDraft) return u"Draft"_s;
    return doc.kind == WrittenDoc::Kind::doc ? u"Doc"_s : u"Note"_s;
}

QString DocRow::spoken(const WrittenDoc& doc)
{
    return kind(doc) + u": "_s + doc.title + (doc.behind ? u", may be out of date"_s : QString());
}

std::optional<QString> DocRow::behindLine(const WrittenDoc& doc, const FriendlyDate& dates,
                                          const QDateTime& now)
{
    if (!doc.behind) return std::nullopt;
    // The year is asked for here whatever the row's own withYear says.
    return u"may be out of date · reviewed "_s + dates.string(*doc.behind, now, true);
}

std::optional<DocRow::BlogOffer> DocRow::blogOffer(const WrittenDoc& doc,
                                                   const IndexSnapshot* snapshot)
{
    if (doc.kind != WrittenDoc::Kind::note) return std::nullopt;
    const std::optional<RootPath> folder = BlogIndex::blogFolder(doc.file);
    if (!folder) return std::nullopt;
    QString name = BlogSuggestionCard::name(*folder, snapshot);
    // The name may hold bold markers, which a menu would show as asterisks: "blog** in **Shop"
    // becomes "blog in Shop".
    name.remove(u"**"_s);
    return BlogOffer{*folder, u"Treat “"_s + name + u"” as Blog"_s};
}

std::unique_ptr<QMenu> DocRow::menu(const WrittenDoc& doc, const QString& shelfName,
                                    const RootPath& shelfRef, PostsController& posts)
{
    // The menu can outlive the controller; the guarded pointer is then null and a chosen entry
    // does nothing.
    QPointer<PostsController> self(&posts);
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName(u"docMenu"_s);
    item(*menu, u"Open"_s, [self, file = doc.file] {
        if (self) self->openFile(file);
    });
    // Without a local URL the entries that need one are left out, and Open and Copy remain.
    if (const auto file = posts.url(doc.file)) {
        posts.addOpenWith(*menu, *file);
        item(*menu, PlatformWording::showInFolder(), [self, url = *file] {
            if (self) self->reveal(url);
        });
    }
    menu->addSeparator();
    item(*menu, u"Copy"_s, [self, doc, shelfName, shelfRef] {
        if (self) self->copy(doc, PostsController::Shelf{shelfRef, shelfName, {}});
    });
    // Held in a local while blogOffer works with the bare pointer; the offer itself carries its
    // own folder and title.
    const auto snapshot = posts.library().snapshot();
    if (const auto offer = blogOffer(doc, snapshot.get())) {
        menu->addSeparator();
        item(*menu, offer->title, [self, folder = offer->folder] {
            if (self) self->library().treatAsBlog(folder, true);
        });
    }
    return menu;
}

DocRow::Laid DocRow::lay(int width) const
{
    const Look look = Look::of(palette(), false);
    // The floor of 20 keeps the column positive in a very narrow row. At the standard size a width
    // of 400 leaves 400 - 30 - 4 = 366.
    const qreal column = std::max(20, width - textLeft() - Metrics::scaled(kPadX));
    Laid laid;
    laid.title =
        ComposedText::marking(m_doc.title, m_search, titleFont(m_doc.kind), Palette::text(look));
    laid.titleLaid = ChipRenderer::lay(laid.title, column);
    qreal height = laid.titleLaid.size.height() + Metrics::scaledF(kLineGap);
    if (m_doc.note) {
        laid.note =
            ComposedText::marking(*m_doc.note, m_search, Typeface::sized(12), Palette::dim(look));
        // A note is held to two lines, whereas the title gets no limit here and makes the row
        // taller as it wraps.
        laid.noteLaid = ChipRenderer::lay(*laid.note, column, kNoteLines);
        height += laid.noteLaid.size.height();
    } else {
        laid.dateHeight = QFontMetricsF(dateFont()).height();
        height += laid.dateHeight;
    }
    const qreal icon = Metrics::scaledF(2) + Metrics::scaledF(12);
    // The icon sets a least height of 2 + 12 = 14. Rounding up keeps the last line from being
    // clipped: 31.5 of text gives 32 + 10 = 42 at the standard size.
    laid.height = int(std::ceil(std::max(height, icon))) + 2 * Metrics::scaled(kPadY);
    return laid;
}

int DocRow::titleLines() const
{
    const Laid laid = lay(width());
    return laid.titleLaid.layout ? laid.titleLaid.layout->lineCount() : 0;
}

int DocRow::noteLines() const
{
    const Laid laid = lay(width());
    // A cut note has filled its limit, so the limit is the count.
    if (laid.noteLaid.cut) return kNoteLines;
    return laid.noteLaid.layout ? laid.noteLaid.layout->lineCount() : 0;
}

int DocRow::heightForWidth(int width) const
{
    return lay(width).height;
}

QSize DocRow::sizeHint() const
{
    const int width = std::max(this->width(), 240);
    return {width, heightForWidth(width)};
}

QSize DocRow::minimumSizeHint() const
{
    const int width = textLeft() + 60;
    // The height is worked out for the actual width once that is larger; using the least width
    // would wrap the title more and ask for too much height.
    return {width, heightForWidth(std::max(this->width(), width))};
}

void DocRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        updateGeometry();
    Clickable::changeEvent(event);
}

void DocRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const Look look = Look::of(palette(), false);
    if (hovering()) {
        QPainterPath back;
        back.addRoundedRect(QRectF(rect()), Metrics::scaledF(kRadius), Metrics::scaledF(kRadius));
        painter.fillPath(back, Palette::overlay(look));
    }
    const qreal side = Metrics::scaledF(12);
    const QRectF icon(Metrics::scaled(kPadX), Metrics::scaled(kPadY) + Metrics::scaledF(2), side,
                      side);
    Symbols::draw(painter, m_doc.isDraft ? u"circle"_s : u"doc"_s, icon,
                  m_doc.isDraft ? Palette::sage(look) : Palette::dim(look),
                  m_doc.isDraft ? 1.8 : 1.4);

    // Laid out with the same function and width as the height, so lines break where the layout
    // made room for them.
    const Laid laid = lay(width());
    // The search's hits are marked as the post rows mark them.
    ChipRenderer renderer;
    QColor found = Palette::sage(look);
    found.setAlphaF(0.32f);
    renderer.underline = Palette::sage(look);
    renderer.found = found;
    const QPointF origin(textLeft(), Metrics::scaled(kPadY));
    renderer.draw(painter, origin, laid.titleLaid, laid.title);
    const qreal below = origin.y() + laid.titleLaid.size.height() + Metrics::scaledF(kLineGap);
    if (laid.note) {
        renderer.draw(painter, QPointF(origin.x(), below), laid.noteLaid, *laid.note);
        return;
    }
    const QFont font = dateFont();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    const qreal right = width() - Metrics::scaled(kPadX);
    // drawText places text by its baseline, so the ascent is added to the top of the line.
    const qreal baseline = below + metrics.ascent();
    painter.setPen(Palette::faint(look));
    painter.drawText(QPointF(origin.x(), baseline), m_date);
    // The remark shares the date's line and so isn't drawn when a note takes that place; the early
    // return above sees to that.
    if (!m_behind) return;
    const qreal from = origin.x() + metrics.horizontalAdvance(m_date) + Metrics::scaledF(kDateGap);
    painter.setPen(Palette::amber(look));
    painter.drawText(QPointF(from, baseline),
                     metrics.elidedText(*m_behind, Qt::ElideRight, std::max(0.0, right - from)));
}

void DocRow::showMenu(const QPoint& at)
{
    // The menu key may come as a key press and as a context-menu request: one menu opens.
    if (m_menu && m_menu->isVisible()) return;
    if (!m_posts) return;
    m_menu = PopupMenu::show(menu(m_doc, m_shelfName, m_shelfRef, *m_posts), at);
}

void DocRow::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    // A request from the keyboard has no useful pointer position, so the menu opens at the start
    // of the text, halfway down the row.
    showMenu(event->reason() == QContextMenuEvent::Mouse
                 ? event->globalPos()
                 : mapToGlobal(QPoint(textLeft(), height() / 2)));
}

void DocRow::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is masked out so that the exact comparisons below also match keys that carry
    // it.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool menuKey = event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier;
    // Auto-repeat is excluded, so holding the key down doesn't open the menu again after it
    // closes; repeats go on to the base class.
    if ((menuKey || shiftF10) && !event->isAutoRepeat()) {
        event->accept();
        showMenu(mapToGlobal(QPoint(textLeft(), height() / 2)));
        return;
    }
    Clickable::keyPressEvent(event);
}

}  // namespace quorlen
