/*
 * Lays out, paints and hit-tests one line of tagged text. Setters that affect the drawing store
 * their value and call changed(), which drops the kept layouts; the next measurement, paint or
 * mouse event builds them again through form(). The open and the done look have separate layouts,
 * so that the fade can draw both at once. Ticking runs from setDone() through the lag timer to the
 * fade, whose steps only repaint. A click is matched against the current layout and handed to the
 * link policy.
 */
#include "TaggedText.h"

#include "Rows/LinkQuestion.h"
#include "Rows/TaggedTextComposer.h"
#include "Settings/SettingsType.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace quorlen {

namespace {

// A width no row is laid out at, for the natural size.
constexpr qreal kUnbounded = 1e6;

}  // namespace

TaggedText::TaggedText(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and links would not
    // react to hovering.
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes Qt's layouts ask heightForWidth(), since wrapped text grows taller as it gets
    // narrower.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_lag.setObjectName(QStringLiteral("lagTimer"));
    m_lag.setSingleShot(true);
    m_lag.setInterval(kLagMs);
    m_fade.setObjectName(QStringLiteral("fadeAnimation"));
    m_fade.setDuration(kFadeMs);
    m_fade.setEasingCurve(QEasingCurve::OutCubic);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // The end of the lag turns shownDone() true, and changed() then makes the host measure the
    // done look. Painting waits for the event loop, so the first frame already sees the fade
    // running.
    connect(&m_lag, &QTimer::timeout, this, [this] {
        m_lagging = false;
        m_fade.start();
        changed();
    });
    m_handlers.open = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    // The wiki notes are read when a link is followed, so notes set later are used; without them
    // the call does nothing.
    m_handlers.editor = [this](const QUrl& url) {
        if (m_wikiNotes && m_wikiNotes->open) m_wikiNotes->open(url);
    };
    m_handlers.ask = [this](const QUrl& url, std::function<void()> yes) {
        LinkQuestion::ask(window(), url, std::move(yes));
    };
}

void TaggedText::setText(const QString& text)
{
    if (text == m_text) return;
    m_text = text;
    changed();
}

// Ticked at 0 ms, a row keeps its open look until 250 ms and has faded to done by 400 ms. Setting
// the same value again returns early and does not restart the lag. Unticking cancels both stages
// and shows the open look at once.
void TaggedText::setDone(bool done)
{
    if (done == m_done) return;
    m_done = done;
    if (done) {
        m_lagging = true;
        m_lag.start();
    } else {
        m_lag.stop();
        m_fade.stop();
        m_lagging = false;
    }
    changed();
}

void TaggedText::startDone(bool done)
{
    m_lag.stop();
    m_fade.stop();
    m_lagging = false;
    if (done == m_done) return;
    m_done = done;
    changed();
}

void TaggedText::setHidesLifecycle(bool hides)
{
    if (hides == m_hidesLifecycle) return;
    m_hidesLifecycle = hides;
    changed();
}

void TaggedText::setSize(qreal points, QFont::Weight weight)
{
    m_size = points;
    m_weight = weight;
    changed();
}

void TaggedText::setDim(bool dim)
{
    m_dim = dim;
    changed();
}

void TaggedText::setLineLimit(std::optional<int> lines)
{
    m_lineLimit = lines;
    changed();
}

void TaggedText::setSearch(const SearchQuery& search)
{
    if (search == m_search) return;
    m_search = search;
    changed();
}

void TaggedText::setWikiNotes(std::optional<WikiNotes> notes)
{
    m_wikiNotes = std::move(notes);
    changed();
}

// No changed() here: the folders matter only when a link is followed, not to the layout.
void TaggedText::setWatchedFolders(const QStringList& folders)
{
    m_watchedFolders = folders;
}

// Replaces the constructor's defaults as a whole, including the one that opens wiki notes.
void TaggedText::setLinkHandlers(LinkPolicy::Handlers handlers)
{
    m_handlers = std::move(handlers);
}

void TaggedText::setColours(std::optional<RowColours> colours)
{
    m_colours = std::move(colours);
    changed();
}

void TaggedText::setBase(qreal base)
{
    m_base = base;
    changed();
}

void TaggedText::setIncreasedContrast(bool increased)
{
    m_increasedContrast = increased;
    changed();
}

void TaggedText::setNow(std::function<QDateTime()> now)
{
    m_now = std::move(now);
    changed();
}

RowColours TaggedText::colours() const
{
    return m_colours ? *m_colours : RowColours::of(Look::of(palette(), m_increasedContrast));
}

// Collects all that the composer needs for one look. `done` is a parameter because the fade needs
// the open look while the row is already done. The clock is read here, so a layout shows snooze
// chips as they stood when it was made.
TaggedTextStyle TaggedText::style(bool done) const
{
    TaggedTextStyle style;
    style.done = done;
    style.dim = m_dim;
    style.size = m_size;
    style.weight = m_weight;
    style.base = m_base ? *m_base : SettingsType::base();
    style.family = font();
    style.search = m_search;
    style.colours = colours();
    if (m_wikiNotes) style.resolveWiki = m_wikiNotes->resolve;
    style.now = m_now ? m_now() : QDateTime::currentDateTimeUtc();
    style.calendar = Calendar::current();
    return style;
}

ChipRenderer TaggedText::renderer() const
{
    ChipRenderer renderer;
    const TaggedTextStyle current = style();
    renderer.hover = m_hover;
    const bool hasLinks = Parsed::of(m_text, m_hidesLifecycle)->hasLinks;
    renderer.underline = hasLinks ? current.linkColour() : current.colours.sage;
    renderer.found = current.colours.found();
    renderer.search = m_search;
    return renderer;
}

// Returns the layout for a look and width, building it if the kept one has another width. The
// reference holds until changed() runs or the same look is asked for at a different width. The two
// looks sit in separate slots, so fetching one leaves a reference to the other intact.
const TaggedText::Form& TaggedText::form(qreal width, bool done) const
{
    std::unique_ptr<Form>& kept = m_forms[done ? 1 : 0];
    if (kept && kept->width == width) return *kept;
    // The row has now taken the width it was measured at, so that layout is moved in instead of
    // being made twice.
    if (m_measured && m_measured->width == width && m_measured->done == done)
        kept = std::move(m_measured);
    else
        kept = laidOut(width, done);
    return *kept;
}

std::unique_ptr<TaggedText::Form> TaggedText::laidOut(qreal width, bool done) const
{
    auto made = std::make_unique<Form>();
    made->width = width;
    made->done = done;
    const auto parsed = Parsed::of(m_text, m_hidesLifecycle);
    const TaggedTextStyle current = style(done);
    const TaggedTextComposer composer(current);

    std::optional<qsizetype> lead;
    std::vector<SearchQuery::Offset> offsets;
    // Shortening needs both a limit and a search; without a limit each hit is within the text
    // drawn.
    if (m_lineLimit && !m_search.isEmpty()) {
        offsets = m_search.offsets(parsed->shown);
        if (!offsets.empty())
            lead = Parsed::leadIn(*parsed, {offsets.front().start, offsets.front().end});
    }
    if (lead) {
        // Would the line, drawn whole, show the first hit within its lines? The probe is the
        // line up to the hit and an ellipsis, at its natural height.
        ComposedText probe = composer.compose(*parsed, 0, offsets.front().end, true);
        probe.text += QStringLiteral(" \u2026");
        const ChipRenderer::Laid probeLaid = ChipRenderer::lay(probe, width);
        ComposedText whole = composer.compose(*parsed, 0, std::nullopt, true);
        ChipRenderer::Laid wholeLaid = ChipRenderer::lay(whole, width, m_lineLimit);
        if (probeLaid.size.height() > wholeLaid.size.height() + 1) {
            made->composed = composer.compose(*parsed, *lead, std::nullopt, true);
            made->laid = ChipRenderer::lay(made->composed, width, m_lineLimit);
            made->shortened = true;
        } else {
            made->composed = std::move(whole);
            made->laid = std::move(wholeLaid);
        }
    } else {
        made->composed = composer.compose(*parsed);
        made->laid = ChipRenderer::lay(made->composed, width, m_lineLimit);
    }
    return made;
}

const ComposedText& TaggedText::composed() const
{
    return form(textWidth(width())).composed;
}

const ChipRenderer::Laid& TaggedText::laid() const
{
    return form(textWidth(width())).laid;
}

bool TaggedText::shortened() const
{
    return form(textWidth(width())).shortened;
}

// Each input that shapes a layout must end here, because form() compares only width and look and
// would otherwise return a stale one. The height may differ as well, so the parent layout is told
// to measure again.
void TaggedText::changed()
{
    m_forms[0].reset();
    m_forms[1].reset();
    m_measured.reset();
    const auto parsed = Parsed::of(m_text, m_hidesLifecycle);
    setToolTip(parsed->links.join(u'\n'));
    updateGeometry();
    update();
}

// The room left for text between the bleeds: 198 for a width of 200. Widths of 2 or less give 1,
// so a layout is not asked for zero or negative width.
qreal TaggedText::textWidth(int width)
{
    return std::max<qreal>(1, width - 2 * kBleedX);
}

int TaggedText::heightForWidth(int width) const
{
    // Measuring at another width must not throw away the layout kept for the current one.
    const qreal inner = textWidth(width);
    const bool done = shownDone();
    const std::unique_ptr<Form>& kept = m_forms[done ? 1 : 0];
    const Form* measured = kept.get();
    // At the widget's own width the result goes into the kept slot, ready for painting. Another
    // width uses the kept layout if it happens to fit, and otherwise the separate measured one.
    if (width == this->width()) {
        measured = &form(inner, done);
    } else if (!kept || kept->width != inner) {
        if (!m_measured || m_measured->width != inner || m_measured->done != done)
            m_measured = laidOut(inner, done);
        measured = m_measured.get();
    }
    // Rounded up so the last line is not cut: a text height of 31.2 plus 4 of bleed gives 36.
    return int(std::ceil(measured->laid.size.height() + 2 * kBleedY));
}

// The size of the line without wrapping. It is laid out afresh on each call and leaves the kept
// layouts alone.
QSize TaggedText::sizeHint() const
{
    const auto parsed = Parsed::of(m_text, m_hidesLifecycle);
    const TaggedTextStyle current = style();
    const ComposedText text = TaggedTextComposer(current).compose(*parsed);
    const QSizeF size = ChipRenderer::lay(text, kUnbounded, m_lineLimit).size;
    return QSize(int(std::ceil(size.width() + 2 * kBleedX)),
                 int(std::ceil(size.height() + 2 * kBleedY)));
}

QSize TaggedText::minimumSizeHint() const
{
    // No minimum width, so the row can shrink and wrap; the height is what the present width
    // needs.
    return QSize(0, heightForWidth(std::max(1, width())));
}

void TaggedText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal inner = textWidth(width());
    const ChipRenderer drawer = renderer();
    if (m_fade.state() == QAbstractAnimation::Running) {
        // Ticked a moment ago: the open look fades out as the done look fades in.
        const qreal progress = m_fade.currentValue().toReal();
        const Form& open = form(inner, false);
        // A quarter of the way through, the open look is drawn at 0.75 and the done look over it
        // at 0.25. Once the fade has ended, the painter keeps its full opacity.
        painter.setOpacity(1 - progress);
        drawer.draw(painter, textOrigin(), open.laid, open.composed);
        painter.setOpacity(progress);
    }
    const Form& current = form(inner);
    drawer.draw(painter, textOrigin(), current.laid, current.composed);
}

void TaggedText::mouseMoveEvent(QMouseEvent* event)
{
    const std::optional<QPointF> before = m_hover;
    // Stored relative to the text's origin, as the layout counts positions, and set before
    // renderer() copies it.
    m_hover = event->position() - textOrigin();
    const Form& current = form(textWidth(width()));
    const ChipRenderer now = renderer();
    ChipRenderer then = now;
    then.hover = before;
    const auto link = now.hovered(current.laid, current.composed);
    // Compares the links under the old and new positions, so moving within one link or over plain
    // words costs no repaint.
    if (link != then.hovered(current.laid, current.composed)) {
        setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void TaggedText::leaveEvent(QEvent* event)
{
    if (m_hover) {
        m_hover.reset();
        unsetCursor();
        update();
    }
    QWidget::leaveEvent(event);
}

void TaggedText::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        ChipRenderer at = renderer();
        // The release's own position decides, not the last hover, which may be unset or out of
        // date.
        at.hover = event->position() - textOrigin();
        const Form& current = form(textWidth(width()));
        if (const auto link = at.hovered(current.laid, current.composed)) {
            follow(current.composed.links[*link].url);
            // A click on a link ends here; other releases go on to QWidget, which by default
            // leaves them to the parent, such as the row.
            event->accept();
            return;
        }
    }
    QWidget::mouseReleaseEvent(event);
}

void TaggedText::changeEvent(QEvent* event)
{
    // Kept layouts contain resolved fonts and colours, so they are outdated once the font or
    // palette changes.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) changed();
    QWidget::changeEvent(event);
}

void TaggedText::follow(const QUrl& url)
{
    LinkPolicy::follow(url, m_watchedFolders, m_handlers);
}

}  // namespace quorlen
