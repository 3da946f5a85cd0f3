/*
 * Lays out a failure report as a column of widgets, built once in the constructor; afterwards only
 * the fold of the full error changes. Text goes through label(), either as HTML from PreviewStyled
 * or as plain text, and what the user asks for goes out through the callbacks in m_actions. A
 * click on the fold runs setFullShown(), which keeps m_full, the chevron and the scroll area in
 * step. The last link is chosen by NextStep from the report's failure, and it closes the
 * surroundings before it acts.
 */
#include "Preview/HugoErrorDetails.h"

#include "Cards/LinkButton.h"
#include "Panel/ChromeLook.h"
#include "Panel/Clickable.h"
#include "Panel/Metrics.h"
#include "Panel/Symbols.h"
#include "Panel/Typeface.h"
#include "Preview/CopyLink.h"
#include "Preview/HintPages.h"
#include "Preview/NextStep.h"
#include "Preview/PreviewStyled.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Takes the family from the system's fixed font and the size from Typeface, so monospaced text
// matches labels made at size 11.
QFont monoFont()
{
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(Typeface::sized(11).pointSizeF());
    return mono;
}

// Pass rich only for text that is already HTML. The colour is looked up on the parent, so parent
// must not be null.
QLabel* label(const QString& shown, Palette::Name colour, QWidget* parent, double size = 12,
              bool rich = false, bool selectable = false)
{
    auto* made = new QLabel(parent);
    // The format is set outright because QLabel would otherwise guess it, and an error that quotes
    // tags could be drawn as markup instead of shown as typed.
    made->setTextFormat(rich ? Qt::RichText : Qt::PlainText);
    made->setText(shown);
    made->setFont(Typeface::sized(size));
    made->setWordWrap(true);
    if (selectable) made->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette colours = made->palette();
    colours.setColor(QPalette::WindowText, chromeColor(*parent, colour));
    made->setPalette(colours);
    return made;
}

// A rounded box on the overlay colour, for hints and the full error.
class OverlayBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(shape, chromeColor(*this, Palette::Name::overlay));
    }
};

// The fold of the full error: a chevron that turns down when open, and the report's label.
class FullFold final : public Clickable {
public:
    FullFold(const QString& title, QWidget* parent) : Clickable(parent, Form::view)
    {
        // The button's own text holds the title, and both sizeHint() and paintEvent() read it from
        // there.
        setText(title);
        setAccessibleName(title);
        setFont(Typeface::sized(12));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // Changes only the fold's own look and description. Whether the error text shows is up to
    // setFullShown(), which calls this.
    void setOpen(bool open)
    {
        m_open = open;
        setAccessibleDescription(open ? u"Folds the full error"_s : u"Shows the full error"_s);
        update();
    }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        // Adds up what paintEvent() draws: chevron, gap and text, with 2 to spare. If scaling left
        // 9 and 4 as they are, a title 60 wide would give 75. A change to one method needs the
        // same change in the other.
        return QSize(
            Metrics::scaled(9) + Metrics::scaled(4) + metrics.horizontalAdvance(text()) + 2,
            metrics.height() + 2);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        const QColor dim = chromeColor(*this, Palette::Name::dim);
        const qreal side = Metrics::scaledF(9);
        const QRectF box(0, (height() - side) / 2, side, side);
        painter.save();
        // The origin moves to the chevron's centre, turns, and moves back, so the chevron turns in
        // place. Without the moves it would swing round the widget's top left corner. The restore
        // below keeps the text upright.
        painter.translate(box.center());
        painter.rotate(m_open ? 90 : 0);
        painter.translate(-box.center());
        Symbols::draw(painter, u"chevron.right"_s, box, dim, 1.8);
        painter.restore();
        painter.setPen(dim);
        painter.drawText(QRectF(side + Metrics::scaledF(4), 0, width(), height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    bool m_open = false;
};

}  // namespace

// Gives the time of day without the date, in the short form of the application's default locale.
QString HugoErrorDetails::clock(const HugoReport& report)
{
    return QLocale().toString(report.date.time(), QLocale::ShortFormat);
}

HugoErrorDetails::HugoErrorDetails(const HugoReport& report, Actions actions, bool inCard,
                                   QWidget* parent)
    : QWidget(parent), m_report(report), m_actions(std::move(actions))
{
    setObjectName(inCard ? u"errorDetailsCard"_s : u"errorDetails"_s);
    auto* column = new QVBoxLayout(this);
    const int pad = inCard ? 0 : Metrics::scaled(12, 13);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(Metrics::scaled(inCard ? 7 : 9, 13));
    // The fixed width gives the wrapped labels a line length, from which the popover's
    // adjustSize() can work out a height. In a card the width is left to the surrounding layout.
    if (!inCard) setFixedWidth(Metrics::scaled(320, 13));

    if (!inCard) {
        auto* header = new QHBoxLayout;
        header->setSpacing(Metrics::scaled(8, 13));
        header->addWidget(label(report.title, Palette::Name::text, this, 12), 1);
        // Item 0 is the title label added just above. The cast holds only while nothing is put
        // before it in the header.
        auto* title = static_cast<QLabel*>(header->itemAt(0)->widget());
        title->setFont(Typeface::sized(12, QFont::DemiBold));
        header->addWidget(
            new CopyLink(report.copyText(clock(report)),
                         u"Copy a report with the site, command, Hugo version and errors"_s, this),
            0, Qt::AlignTop);
        column->addLayout(header);
    }

    QLabel* meta = label(report.meta(clock(report)), Palette::Name::faint, this, 11);
    meta->setObjectName(u"errorMeta"_s);
    column->addWidget(meta);

    for (const HugoReport::Hint& hint : report.hints) {
        auto* box = new OverlayBox(this);
        auto* inside = new QVBoxLayout(box);
        const int boxPad = Metrics::scaled(8, 13);
        inside->setContentsMargins(boxPad, boxPad, boxPad, boxPad);
        inside->setSpacing(Metrics::scaled(5, 13));
        QLabel* text = label(PreviewStyled::html(hint.text), Palette::Name::text, box, 12, true);
        // The backticks that mark code are taken out of a copy, so a screen reader gets plain
        // words while the hint itself keeps its marks for the styling.
        text->setAccessibleName(QString(hint.text).remove(u'`'));
        inside->addWidget(text);
        // The command is shown as plain, selectable text, and the copy link gets the same raw
        // string, so what is copied is what is shown.
        if (hint.command) {
            auto* row = new QHBoxLayout;
            row->setSpacing(Metrics::scaled(8, 13));
            QLabel* command = label(*hint.command, Palette::Name::text, box, 11, false, true);
            command->setFont(monoFont());
            row->addWidget(command, 1);
            row->addWidget(new CopyLink(*hint.command, u"Copy the command"_s, box), 0,
                           Qt::AlignTop);
            inside->addLayout(row);
        }
        // HintPages takes its own copy of the pages and of openPage, so its links don't reach back
        // into this object.
        if (!hint.pages.empty())
            inside->addWidget(new HintPages(hint.pages, m_actions.openPage, box));
        column->addWidget(box);
    }

    for (const HugoReport::Problem& problem : report.problems) {
        auto* entry = new QVBoxLayout;
        entry->setSpacing(Metrics::scaled(1, 13));
        // A problem without a place is just its text. The text is rich and selectable, so a single
        // error can be copied by hand.
        if (problem.place) {
            QLabel* place = label(*problem.place, Palette::Name::dim, this, 11);
            place->setFont(Typeface::sized(11, QFont::Medium));
            entry->addWidget(place);
        }
        QLabel* text =
            label(PreviewStyled::html(problem.text), Palette::Name::text, this, 12, true, true);
        text->setAccessibleName(QString(problem.text).remove(u'`'));
        entry->addWidget(text);
        column->addLayout(entry);
    }

    // With no full text neither the fold nor the box is made, and fold() and fullBox() return
    // null; callers have to allow for that.
    if (!report.full.isEmpty()) {
        auto* fold = new FullFold(report.fullLabel, this);
        m_fold = fold;
        column->addWidget(fold, 0, Qt::AlignLeft);
        m_fullBox = new QScrollArea(this);
        m_fullBox->setObjectName(u"fullError"_s);
        m_fullBox->setFrameShape(QFrame::NoFrame);
        m_fullBox->setWidgetResizable(true);
        m_fullBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* box = new OverlayBox;
        auto* inside = new QVBoxLayout(box);
        const int boxPad = Metrics::scaled(8, 13);
        inside->setContentsMargins(boxPad, boxPad, boxPad, boxPad);
        QLabel* full = label(report.full, Palette::Name::dim, box, 11, false, true);
        full->setFont(monoFont());
        inside->addWidget(full);
        // The scroll area takes ownership of the box, which was made without a parent. The box
        // gets its layout and label before it is handed over.
        m_fullBox->setWidget(box);
        m_fullBox->setMaximumHeight(Metrics::scaled(150, 13));
        // Starts hidden to match m_full, which is false; the setOpen(false) below also gives the
        // fold its first accessible description.
        m_fullBox->setVisible(false);
        column->addWidget(m_fullBox);
        connect(fold, &QAbstractButton::clicked, this, [this] { setFullShown(!m_full); });
        fold->setOpen(false);
    }

    const NextStep step = NextStep::of(report.failure);
    const auto next = [this, step] {
        // Closing comes first, so what opens next isn't under the popover. m_actions is read again
        // after this call, so close() must not delete this view on the spot; the error line's
        // popover is only scheduled for deletion and lives until control returns to the event
        // loop.
        m_actions.close();
        switch (step.action) {
            case NextStep::Action::installHelp:
                m_actions.openURL(NextStep::installHelp());
                break;
            case NextStep::Action::settings:
                m_actions.showSettings();
                break;
            case NextStep::Action::postsHelp:
                m_actions.openURL(NextStep::postsHelp());
                break;
        }
    };
    m_next = new LinkButton(step.title, step.help, false, next, this);
    // In a card the way on stands alone at the left. In the popover it is the last of three links,
    // kept in the middle by equal stretches on both sides.
    if (inCard) {
        column->addWidget(m_next, 0, Qt::AlignLeft);
    } else {
        auto* row = new QHBoxLayout;
        row->setSpacing(Metrics::scaled(12, 13));
        row->addStretch(1);
        row->addWidget(new LinkButton(
            u"Add as Task"_s,
            u"Open a new task with this line. Nothing is written until you add it."_s, false,
            [this] { m_actions.addTask(); }, this));
        row->addWidget(new LinkButton(
            u"Show Log"_s, u"Open the site's log in Console"_s, false,
            [this] { m_actions.showLog(); }, this));
        row->addWidget(m_next);
        row->addStretch(1);
        column->addLayout(row);
    }
}

// Does nothing for a report without full text, so fullShown() stays false there, and nothing when
// the state is already the one asked for.
void HugoErrorDetails::setFullShown(bool shown)
{
    if (!m_fullBox || shown == m_full) return;
    m_full = shown;
    // m_fold is declared as a Clickable but is made as a FullFold, together with m_fullBox, so the
    // check on the box above covers this cast too.
    static_cast<FullFold*>(m_fold)->setOpen(shown);
    m_fullBox->setVisible(shown);
}

}  // namespace quorlen
