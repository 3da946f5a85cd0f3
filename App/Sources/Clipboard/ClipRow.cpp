/*
 * Draws one copy of the clipboard history as a tile and lays out its child widgets by hand. A
 * click only tells the controller; the tile changes when refresh runs, which reads the entry and
 * the controller's state, rebuilds the headline and state line, and creates or drops the open
 * block and the refusal label. heightForWidth, place and paintEvent share the same paddings and
 * the same cached headline lines, so a change to the vertical arithmetic in one has to be made in
 * the others.
 */
#include "Clipboard/ClipRow.h"

#include "Clipboard/ClipboardController.h"
#include "Clipboard/RemoveButton.h"
#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/MotionEnvironment.h"
#include "Panel/PopupMenu.h"
#include "Panel/Tween.h"
#include "Panel/Typeface.h"
#include "Settings/SettingsType.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QFontDatabase>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// A headline shows two lines at most, so a copy of megabytes is laid out by its start only.
constexpr qsizetype kHeadlineChars = 4000;
constexpr double kDot = 5;

int lineHeight(const QFont& font)
{
    return QFontMetrics(font).height();
}

}  // namespace

ClipRow::ClipRow(const ClipboardEntry& entry, ClipboardController& clipboard, Context context,
                 QWidget* parent)
    : Clickable(parent, Form::view),
      m_entry(entry),
      m_clipboard(clipboard),
      m_context(std::move(context))
{
    setObjectName(u"clipRow"_s);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The controller opens this tile and closes the one open before, or closes this one.
        m_clipboard.toggleRow(m_entry);
    });
    // The list lets the tile go later, so removing it from its own button is safe.
    m_trash = new RemoveButton([this] { m_clipboard.remove(m_entry.id); }, this);
    m_trash->hide();
    // Comes last because it places the trash button, and because an entry that is already open
    // gets its block here.
    refresh();
}

// Uses the same condition as place, so the button also follows opening and closing when the
// pointer has not moved.
void ClipRow::hoverChanged()
{
    m_trash->setVisible(hovering() || isOpen());
    update();
}

// Defined here because the header only declares Tween, and the unique_ptr member needs the
// complete type to destroy it.
ClipRow::~ClipRow() = default;

bool ClipRow::isOpen() const
{
    return m_clipboard.expanded() == m_entry.id;
}

void ClipRow::setEntry(const ClipboardEntry& entry)
{
    m_entry = entry;
    refresh();
}

void ClipRow::setSelected(bool selected)
{
    if (m_selected == selected) return;
    m_selected = selected;
    update();
}

QFont ClipRow::font(TileParts::Face face)
{
    switch (face) {
        case TileParts::Face::mono: {
            QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            // The hint steers Qt to a typewriter-like face if the system's fixed font has to be
            // substituted.
            mono.setStyleHint(QFont::TypeWriter);
            mono.setPointSizeF(SettingsType::scaled(12));
            return mono;
        }
        case TileParts::Face::semibold:
            return Typeface::sized(13, QFont::DemiBold);
        case TileParts::Face::media:
        case TileParts::Face::body:
            break;
    }
    return Typeface::sized(13);
}

QFont ClipRow::lineFont()
{
    return Typeface::sized(11);
}

// Lays out one paragraph at a time and stops once the allowed lines are full. Whether text was
// left over is kept in more, which decides on the ellipsis.
QStringList ClipRow::lines(const TileParts::Headline& headline, int width)
{
    const QFont face = font(headline.face);
    const QFontMetricsF metrics(face);
    const double room = std::max(1, width);
    QString text = headline.text.left(kHeadlineChars);
    // Tabs and line ends read as they would in the copy; the lines of the copy stay lines.
    text.replace(u'\t', u"    "_s);
    text.replace(u"\r\n"_s, u"\n"_s);
    const QStringList paragraphs = text.split(u'\n');
    QStringList shown;
    bool more = false;
    for (qsizetype p = 0; p < paragraphs.size() && !more; ++p) {
        const QString& paragraph = paragraphs[p];
        QTextLayout layout(paragraph, face);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(room);
            // The check comes after createLine, so a valid line here proves that the paragraph
            // goes on past the last line allowed.
            if (int(shown.size()) == headline.lines) {
                more = true;
                break;
            }
            shown << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        // The paragraph may end exactly on the last line allowed. Paragraphs still to come then
        // count as more text: with two lines allowed, "a\nb\nc" shows "a" and "b…".
        if (int(shown.size()) == headline.lines && p + 1 < paragraphs.size()) more = true;
    }
    // At least one line is kept, so last() below has something to return and the tile keeps the
    // height of a line.
    if (shown.isEmpty()) shown << QString();
    if (more) {
        // The last line shown ends in an ellipsis, as the text goes on after it.
        QString& last = shown.last();
        while (last.endsWith(u' ')) last.chop(1);
        last += u'\u2026';
        // Removes the character before the ellipsis until the line fits: "abcd…" has size 5, so
        // index 3 goes and "abc…" is left. The ellipsis itself stays even in a tile too narrow for
        // it.
        while (last.size() > 1 && metrics.horizontalAdvance(last) > room)
            last.remove(last.size() - 2, 1);
    }
    // A wrapped line keeps the spaces it broke at, which are dropped here.
    for (QString& line : shown)
        while (line.endsWith(u' ')) line.chop(1);
    return shown;
}

int ClipRow::lineCount(const TileParts::Headline& headline, int width)
{
    if (headline.lines <= 1) return 1;
    // A second line shows when the copy has a second line, or when its first is wider than
    // the room and wraps; measuring that much is enough, and far cheaper than a layout.
    const QString& text = headline.text;
    qsizetype end = text.indexOf(u'\n');
    if (end >= 0) return 2;
    QString first = text.left(200);
    first.replace(u'\t', u"    "_s);
    return QFontMetricsF(font(headline.face)).horizontalAdvance(first) > std::max(1, width) ? 2 : 1;
}

// Adds up the same parts as heightForWidth does for a tile without block or refusal. At width 320
// the headline has 320 - 16 - 20 = 284 to wrap in. With two headline lines of 16 and a state line
// of 14, the height is 16 + 32 + 3 + 14 = 65.
int ClipRow::closedHeight(const TileParts::Headline& headline, bool hasLine, int width)
{
    const int inner = width - 2 * kPadding - kTrailing;
    int height = 2 * kPadding + lineCount(headline, inner) * lineHeight(font(headline.face));
    if (hasLine) height += kSpacing + lineHeight(lineFont());
    return height;
}

// The cache is keyed by width alone, so refresh has to reset m_laidWidth when the headline
// changes. headHeight fills the same cache, and asking it about another width makes the next call
// here lay the text out again.
QStringList ClipRow::headlineLines() const
{
    const int inner = width() - 2 * kPadding - kTrailing;
    if (m_laidWidth != inner) {
        m_laid = lines(m_headline, inner);
        m_laidWidth = inner;
    }
    return m_laid;
}

// Height from the tile's top edge to the end of the state line, with the top padding but not the
// bottom one. place puts the open block right after it.
int ClipRow::headHeight(int width) const
{
    const int inner = width - 2 * kPadding - kTrailing;
    if (inner != m_laidWidth) {
        m_laid = lines(m_headline, inner);
        m_laidWidth = inner;
    }
    int height = kPadding + int(m_laid.size()) * lineHeight(font(m_headline.face));
    if (!m_line.empty()) height += kSpacing + lineHeight(lineFont());
    return height;
}

int ClipRow::heightForWidth(int width) const
{
    int height = headHeight(width);
    // The block and the refusal lie below the trash button, so they use the full inner width
    // without kTrailing: 304 at width 320, where the headline has 284.
    const int inner = width - 2 * kPadding;
    // isHidden tells only of an explicit hide, while isVisible would also be false for the
    // children of a tile not yet on screen, and their height has to count.
    if (m_block && !m_block->isHidden()) {
        const int block = m_block->hasHeightForWidth() ? m_block->heightForWidth(inner)
                                                       : m_block->sizeHint().height();
        height += kSpacing + std::max(0, block);
    }
    if (m_refusal && !m_refusal->isHidden()) height += kSpacing + m_refusal->heightForWidth(inner);
    return height + kPadding;
}

QSize ClipRow::sizeHint() const
{
    // Before the first layout the tile has no useful width, so a stand-by of 320 gives the list a
    // height to start from.
    const int w = width() > 0 ? width() : 320;
    return {w, heightForWidth(w)};
}

// Brings everything shown in line with the entry and the controller. The order matters: headline
// and line come first, then the children, then place, which needs the heights of both.
// heightChanged is emitted on each run, whether or not the height differs.
void ClipRow::refresh()
{
    const auto target = m_clipboard.openTarget(m_entry);
    const bool link = target && target->kind == ClipboardController::OpenTarget::link;
    const TileParts::Headline head =
        TileParts::headline(m_entry, target, link ? m_clipboard.result(m_entry) : QString());
    // Compared before m_headline is overwritten; an unchanged headline keeps its laid out lines.
    if (head != m_headline) m_laidWidth = -1;
    m_headline = head;
    const QString age = m_context.age(m_entry.date);
    m_line = m_entry.media ? TileParts::mediaLine(m_entry, age)
                           : TileParts::stateLine(m_entry, target, m_context.quiet(), age);

    const bool open = isOpen();
    // The block is made once per opening. A later refresh of an open tile keeps the widget, and
    // with it whatever has been typed or scrolled in it.
    if (open && !m_block && m_context.details) {
        m_block = m_context.details(m_entry, this);
        if (m_block) {
            // The filter hears when the block's own layout changes, as no layout of the tile would
            // pass that on.
            m_block->installEventFilter(this);
            // A child added to a widget already on screen stays hidden until it is shown, and
            // heightForWidth leaves out a hidden block.
            m_block->show();
            fadeIn();
        }
    } else if (!open && m_block) {
        m_fade.reset();
        m_block->hide();
        m_block->deleteLater();
        // deleteLater keeps the widget alive until the event loop runs. Clearing the pointer now
        // makes place and heightForWidth count no block, and lets the next opening build a new
        // one.
        m_block = nullptr;
    }
    const auto& refusal = m_clipboard.refusal();
    const bool refused = open && refusal && refusal->first == m_entry.id;
    // The label is made at the first refusal and then reused, hidden whenever the tile is closed
    // or the refusal belongs to another copy.
    if (refused && !m_refusal) {
        m_refusal = new QLabel(this);
        m_refusal->setObjectName(u"clipRefusal"_s);
        m_refusal->setWordWrap(true);
        // Plain text keeps Qt from reading a message with angle brackets in it as markup.
        m_refusal->setTextFormat(Qt::PlainText);
        m_refusal->setFont(Typeface::sized(12));
        QPalette colours = m_refusal->palette();
        colours.setColor(QPalette::WindowText, chromeColor(*this, Palette::Name::terracotta));
        m_refusal->setPalette(colours);
    }
    if (m_refusal) {
        m_refusal->setVisible(refused);
        if (refused) m_refusal->setText(refusal->second.message);
    }

    // The accessible name is the copy's first line. If that is blank, the start of the text is
    // folded into one line instead: "\n  foo  bar" becomes "foo bar".
    QString name = m_headline.text.left(200).section(u'\n', 0, 0).trimmed();
    if (name.isEmpty()) name = m_headline.text.left(200).simplified();
    setAccessibleName(name);
    setAccessibleDescription(spokenLine());
    setToolTip(QString());
    place();
    updateGeometry();
    update();
    emit heightChanged();
}

// Needs m_block to be set. The block owns the effect and can be deleted while the tween still
// runs, so both callbacks hold guarded pointers.
void ClipRow::fadeIn()
{
    // The details fade in: with the panel's spring, or a short ease-out while motion is reduced.
    using namespace std::chrono_literals;
    const MotionEnvironment::Motion motion = MotionEnvironment::of(this);
    QPointer<QGraphicsOpacityEffect> fade = new QGraphicsOpacityEffect(m_block);
    fade->setOpacity(0);
    m_block->setGraphicsEffect(fade);
    QPointer<QWidget> block = m_block;
    m_fade = std::make_unique<Tween>(
        motion.timers, motion.reduced ? 200ms : Tween::springDuration,
        motion.reduced ? Tween::easeOut(200ms) : Tween::spring(),
        [fade](double value) {
            // A spring can run past its end value, and opacity has to stay between 0 and 1.
            if (fade) fade->setOpacity(std::clamp(value, 0.0, 1.0));
        },
        [block] {
            // Removing the effect also deletes it, and the block is then painted directly again
            // instead of through an off-screen image.
            if (block) block->setGraphicsEffect(nullptr);
        });
}

QString ClipRow::spokenLine() const
{
    QString spoken = TileParts::joined(m_line).simplified();
    if (isOpen()) spoken = u"Open, "_s + spoken;
    return spoken;
}

// Runs after a resize, a refresh and a layout change in the block. The block starts kSpacing below
// the head and the refusal kSpacing below the block, as heightForWidth counts them.
void ClipRow::place()
{
    if (m_trash) {
        m_trash->move(width() - m_trash->width() - 4, 4);
        m_trash->setVisible(hovering() || isOpen());
        // A block created later would lie above the button, so the button is raised each time.
        m_trash->raise();
    }
    const int inner = width() - 2 * kPadding;
    int y = headHeight(width());
    if (m_block) {
        const int block = m_block->hasHeightForWidth() ? m_block->heightForWidth(inner)
                                                       : m_block->sizeHint().height();
        y += kSpacing;
        m_block->setGeometry(kPadding, y, inner, std::max(0, block));
        y += std::max(0, block);
    }
    if (m_refusal && !m_refusal->isHidden()) {
        y += kSpacing;
        m_refusal->setGeometry(kPadding, y, inner, m_refusal->heightForWidth(inner));
    }
}

void ClipRow::resizeEvent(QResizeEvent* event)
{
    Clickable::resizeEvent(event);
    place();
}

// When the block's content grows or shrinks, the tile places its children again and tells the
// list. The event is only observed here; the base class decides whether it goes on.
bool ClipRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_block && event->type() == QEvent::LayoutRequest) {
        place();
        updateGeometry();
        emit heightChanged();
    }
    return Clickable::eventFilter(watched, event);
}

void ClipRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Look look = chromeLook(*this);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = Metrics::scaledF(8);
    // The open fill takes precedence, so an open tile looks the same whether or not it is
    // selected.
    if (isOpen()) {
        QColor fill = Palette::text(look);
        fill.setAlphaF(0.04f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(frame, radius, radius);
    } else if (m_selected) {
        // The keyboard's selection; the pointer's hover changes nothing here.
        const QColor fill = Palette::overlay(look);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(frame, radius, radius);
    }

    // The headline.
    const QFont head = font(m_headline.face);
    painter.setFont(head);
    painter.setPen(Palette::text(look));
    const QFontMetrics headMetrics(head);
    int y = kPadding;
    // These are the lines headHeight counted, which keeps the drawn text clear of the block placed
    // below it.
    for (const QString& line : headlineLines()) {
        painter.drawText(QPoint(kPadding, y + headMetrics.ascent()), line);
        y += headMetrics.height();
    }
    if (m_line.empty()) return;

    // The state or media line: its pieces one after another, each in its colour.
    y += kSpacing;
    const QFont small = lineFont();
    const QFontMetricsF metrics(small);
    painter.setFont(small);
    double x = kPadding;
    const double right = width() - kPadding;
    const double baseline = y + metrics.ascent();
    for (const TileParts::Piece& piece : m_line) {
        if (x >= right) break;
        const QColor colour = Palette::color(piece.colour, look);
        // A dot has a gap on both sides, so before scaling it moves x on by 5 + 2 * 5 = 15.
        if (piece.dot) {
            const double size = Metrics::scaledF(kDot);
            const double gap = Metrics::scaledF(5);
            const double centreY = y + metrics.height() / 2;
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawEllipse(QRectF(x + gap, centreY - size / 2, size, size));
            x += size + 2 * gap;
            continue;
        }
        // Each piece gets only the room that is left, so a long one is elided and those after it
        // are dropped once x reaches the right edge.
        const QString text = metrics.elidedText(piece.text, Qt::ElideRight, right - x);
        painter.setPen(colour);
        painter.drawText(QPointF(x, baseline), text);
        x += metrics.horizontalAdvance(text);
    }
}

// Builds one of three menus: for a triage card, for a copy shown as questions, or for an ordinary
// copy. The copy shortcut goes to the summary or the answers in the first two and to the plain
// copy in the third. Remove ends them all.
std::unique_ptr<QMenu> ClipRow::menu()
{
    auto menu = std::make_unique<QMenu>();
    // The menu can outlive both the tile and the controller, so its actions hold a guarded pointer
    // and their own copy of the entry, as it was when the menu was built.
    QPointer<ClipboardController> clipboard(&m_clipboard);
    const ClipboardEntry entry = m_entry;
    const auto add = [&](const QString& title, auto act, bool enabled = true,
                         QKeySequence keys = {}) {
        QAction* action = menu->addAction(title);
        action->setEnabled(enabled);
        if (!keys.isEmpty()) action->setShortcut(keys);
        connect(action, &QAction::triggered, menu.get(), [clipboard, entry, act] {
            if (clipboard) act(*clipboard, entry);
        });
    };
    const QKeySequence copyKeys(QKeySequence::Copy);
    if (entry.triage) {
        // A note of nothing but blanks does not enable Copy Summary.
        const bool noted = std::ranges::any_of(
            entry.notes, [](const auto& note) { return !note.second.trimmed().isEmpty(); });
        add(u"Copy"_s, [](ClipboardController& c, const ClipboardEntry& e) { c.copy(e); });
        add(
            u"Copy Summary"_s,
            [](ClipboardController& c, const ClipboardEntry& e) { c.copySummary(e); },
            !entry.decided.empty() || noted, copyKeys);
    } else if (entry.qa && entry.questions) {
        const bool answered = std::ranges::any_of(
            entry.answers, [](const auto& answer) { return !answer.second.isEmpty(); });
        add(u"Copy"_s, [](ClipboardController& c, const ClipboardEntry& e) { c.copy(e); });
        add(
            u"Copy Answers"_s,
            [](ClipboardController& c, const ClipboardEntry& e) { c.copyAnswers(e); }, answered,
            copyKeys);
    } else {
        add(
            u"Copy"_s, [](ClipboardController& c, const ClipboardEntry& e) { c.copy(e); }, true,
            copyKeys);
        const auto* files = entry.media ? std::get_if<ClipFiles>(&*entry.media) : nullptr;
        const bool gone = files && TileParts::gone(*files);
        const bool image = entry.media && (std::holds_alternative<ClipImage>(*entry.media) ||
                                           (files && files->image));
        // An image, or a copied file that carries one, is offered even when the file is gone;
        // other files have to be there still.
        if (ClipboardController::offersCopyForClaude() && (image || (files && !gone)))
            add(u"Copy for Claude"_s,
                [](ClipboardController& c, const ClipboardEntry& e) { c.copyForClaude(e); });
        if (files) {
            menu->addSeparator();
            if (!gone)
                add(u"Reveal in Finder"_s, [](ClipboardController& c, const ClipboardEntry& e) {
                    for (const QString& path : std::get<ClipFiles>(*e.media).paths)
                        c.revealFile(QUrl::fromLocalFile(path));
                });
            add(u"Copy Path"_s,
                [](ClipboardController& c, const ClipboardEntry& e) { c.copyPath(e); });
        }
    }
    menu->addSeparator();
    add(u"Remove"_s, [](ClipboardController& c, const ClipboardEntry& e) { c.remove(e.id); });
    return menu;
}

void ClipRow::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepting keeps the event from going on to the parent widget. The popup takes over ownership
    // of the menu.
    event->accept();
    PopupMenu::show(menu(), event->globalPos());
}

}  // namespace quorlen
