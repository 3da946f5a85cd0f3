/*
 * Lays out and paints one draft as a clickable row: a mark on the left, the title beside it and,
 * for a dated draft, a stamp at the right edge. The mark and the title are painted here, while the
 * stamp is a child widget that has to be placed by hand after each change of size, font or
 * palette. Measuring and painting share `titleText` and `titleWidth`, so the height the layout is
 * told fits the lines that are drawn.
 */
#include "Posts/DraftRow.h"

#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/Typeface.h"
#include "Posts/PostMark.h"
#include "Rows/ChipRenderer.h"
#include "Rows/ComposedText.h"
#include "Rows/RowStamp.h"
#include "Settings/SettingsType.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Written at the standard body size and scaled where used (`Metrics`).
constexpr int kPadY = 5;
constexpr int kPadX = 4;
constexpr int kGap = 8;
constexpr int kRadius = 7;
constexpr int kTitleLines = 2;

// The title's left edge: the padding, the mark's frame and a gap. The frame is added as it is,
// while the other two are scaled with the text.
int textLeft()
{
    return Metrics::scaled(kPadX) + PostMark::kFrame + Metrics::scaled(kGap);
}

// The empty search leaves the title without marks. Measuring and painting must both take their
// text from here, or the line breaks could differ.
ComposedText titleText(const QString& title, Look look)
{
    return ComposedText::marking(title, SearchQuery(), Typeface::sized(13, QFont::Medium),
                                 Palette::text(look));
}

}  // namespace

DraftRow::DraftRow(PostsController::Draft draft, PostsController& posts, PanelState& state,
                   bool cold, std::function<QDateTime()> now, QWidget* parent)
    : Clickable(parent, Form::view), m_draft(std::move(draft))
{
    setObjectName(u"draftRow"_s);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a layout doesn't ask for `heightForWidth`, and a title that wraps would
    // not get its second line's room.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    const bool post = m_draft.kind == PostsController::Draft::Kind::post;
    // Worked out once, when the row is made. A note is never asked about and stays not live.
    m_live = post && posts.isBuilt(m_draft.post, m_draft.site);
    setToolTip(help(m_draft.title()));
    setAccessibleName(spoken(m_draft.title()));

    // A post without a change date has nothing to tell its age by.
    if (const std::optional<QDateTime> changed = m_draft.modified()) {
        m_stamp = new RowStamp(this);
        m_stamp->setObjectName(u"draftStamp"_s);
        m_stamp->setStamp(cold ? TaskListStamp::stale(*changed) : TaskListStamp::age(*changed));
        if (now) m_stamp->setNow(std::move(now));
        // Presses on the stamp fall through to the row, so the whole width acts as one button.
        m_stamp->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The controller and the state are held by reference and must outlive the row.
    connect(this, &QAbstractButton::clicked, this, [this, &posts, &state] {
        // Opening a post may rebuild the page this row stands on, so the draft is copied first.
        const PostsController::Draft opened = m_draft;
        posts.open(opened, state);
    });
}

QString DraftRow::help(const QString& title)
{
    return u"Open "_s + title;
}

QString DraftRow::spoken(const QString& title)
{
    return u"Draft: "_s + title;
}

// What is left for the title once the mark, the stamp and the padding are taken off. At the
// standard size, a row 300 wide with text starting at 40 and a stamp 50 wide leaves 300 - 40 - (8
// + 50) - 4 = 198. The floor of 20 keeps a very narrow row from asking for a zero or negative
// width.
int DraftRow::titleWidth(int width) const
{
    const int stamp = m_stamp ? Metrics::scaled(kGap) + m_stamp->sizeHint().width() : 0;
    return std::max(20, width - textLeft() - stamp - Metrics::scaled(kPadX));
}

int DraftRow::titleLines() const
{
    const auto laid = ChipRenderer::lay(titleText(m_draft.title(), Look::of(palette(), false)),
                                        titleWidth(width()), kTitleLines);
    // A cut title keeps an empty line after its last one.
    if (laid.cut) return kTitleLines;
    return laid.layout ? laid.layout->lineCount() : 0;
}

// The tallest of title, mark and stamp decides, with padding above and below. At the standard
// size, content 33.2 high is rounded up to 34 and gives 34 + 2 * 5 = 44.
int DraftRow::heightForWidth(int width) const
{
    const auto laid = ChipRenderer::lay(titleText(m_draft.title(), Look::of(palette(), false)),
                                        titleWidth(width), kTitleLines);
    qreal content = std::max<qreal>(laid.size.height(), Metrics::scaledF(2) + PostMark::kSize);
    // The stamp sits a little below the title's top, so that offset counts towards its height; a
    // base size of 13 makes it 2. `placeStamp` uses the same offset, and the two must change
    // together.
    if (m_stamp)
        content =
            std::max<qreal>(content, SettingsType::base() * 2 / 13 + m_stamp->sizeHint().height());
    return int(std::ceil(content)) + 2 * Metrics::scaled(kPadY);
}

QSize DraftRow::sizeHint() const
{
    // A row not yet laid out, or narrower than 240, is measured as if it were 240 wide.
    const int width = std::max(this->width(), 240);
    return {width, heightForWidth(width)};
}

QSize DraftRow::minimumSizeHint() const
{
    const int width = textLeft() + 60;
    // The height is taken at the present width when that is larger, so a wide row isn't held to
    // the height its title would need when squeezed.
    return {width, heightForWidth(std::max(this->width(), width))};
}

void DraftRow::placeStamp()
{
    if (!m_stamp) return;
    const QSize size = m_stamp->sizeHint();
    const int top = Metrics::scaled(kPadY) + int(std::round(SettingsType::base() * 2 / 13));
    m_stamp->setGeometry(width() - Metrics::scaled(kPadX) - size.width(), top, size.width(),
                         size.height());
}

void DraftRow::resizeEvent(QResizeEvent* event)
{
    Clickable::resizeEvent(event);
    placeStamp();
}

void DraftRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        // A new font can change both the row's height and the stamp's size, and no resize need
        // follow, so the stamp is placed again here.
        updateGeometry();
        placeStamp();
    }
    Clickable::changeEvent(event);
}

void DraftRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const Look look = Look::of(palette(), false);
    if (hovering()) {
        QPainterPath back;
        back.addRoundedRect(QRectF(rect()), Metrics::scaledF(kRadius), Metrics::scaledF(kRadius));
        painter.fillPath(back, Palette::overlay(look));
    }
    PostMark::draw(painter, QPointF(Metrics::scaled(kPadX), Metrics::scaled(kPadY)), true, m_live,
                   look);
    const ComposedText title = titleText(m_draft.title(), look);
    const auto laid = ChipRenderer::lay(title, titleWidth(width()), kTitleLines);
    ChipRenderer().draw(painter, QPointF(textLeft(), Metrics::scaled(kPadY)), laid, title);
}

}  // namespace quorlen
