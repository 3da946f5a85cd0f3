/*
 * Draws one line that sums up a project's news since a given date, with a fold beneath it that
 * lists the items and flags. The constructor builds the head, the Hide button and an empty, hidden
 * list; a click on the head runs toggle, which has fill build the rows anew whenever the fold
 * opens. The coloured summary and the plain one, which serves as the accessible name, follow the
 * same counting rules in two separate functions, so they have to be changed together. Clicks on a
 * row and on Hide leave through the Intents callbacks, either of which may be empty.
 */
#include "Projects/SinceLine.h"

#include "Panel/Clickable.h"
#include "Panel/Palette.h"
#include "Panel/Symbols.h"
#include "Panel/Typeface.h"
#include "Projects/HealthPhrase.h"
#include "Rows/QuietButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

constexpr qreal kMark = 7;
constexpr qreal kSlot = 12;

// The word is joined on unchanged whatever the count, which suits "done" and "new"; a noun needs a
// plural of its own, as in flagsText.
QString counted(qsizetype count, const QString& word)
{
    return QString::number(count) + u' ' + word;
}

QString flagsText(qsizetype flags)
{
    return QString::number(flags) + (flags == 1 ? u" flag"_s : u" flags"_s);
}

// The summary's head and its parts, the first bold and the flags in amber.
QString summaryHtml(const QDateTime& since, const QDateTime& now, qsizetype done, qsizetype fresh,
                    qsizetype flags, const FriendlyDate& dates, const Look& look)
{
    // The year is asked for when the two days fall in different calendar years: 30 December seen
    // from 2 January gets it, 2 January seen from 30 January does not. The days come from the
    // calendar passed in with the dates, so that calendar decides where a year ends.
    const bool withYear = dates.calendar.day(since).year() != dates.calendar.day(now).year();
    // The date is escaped because the result is read as rich text. The colours are written in by
    // name, so the string fits the look it was made for and no other.
    QString html = u"<span style=\"font-weight:600; color:%1\">Since %2</span>"_s.arg(
        Palette::text(look).name(), dates.absolute(since, withYear).toHtmlEscaped());
    QStringList parts;
    if (done >= 1) parts << counted(done, u"done"_s);
    if (fresh >= 1) parts << counted(fresh, u"new"_s);
    if (flags >= 1)
        parts << u"<span style=\"font-weight:600; color:%1\">%2</span>"_s.arg(
            Palette::amber(look).name(), flagsText(flags));
    // News can hold neither items nor flags; this part keeps the head from being a bare date.
    if (parts.isEmpty()) parts << u"files changed"_s;
    for (const QString& part : parts) html += u" · "_s + part;
    return html;
}

// The clickable head of the line, with the chevron when there is a list.
class Header final : public Clickable {
public:
    // The chevron is settled for the header's whole life. It has to agree with hasList, since it
    // decides both the drawing and the answer to hovering.
    Header(bool chevron, QWidget* parent) : Clickable(parent, Form::view), m_chevron(chevron)
    {
        setObjectName(u"sinceHeader"_s);
        setMinimumHeight(28);
    }
    // Turns the chevron and nothing else; SinceLine::toggle keeps the fold itself in step.
    void setOpen(bool open)
    {
        m_open = open;
        update();
    }

protected:
    bool hoverable() const override { return m_chevron; }
    void paintEvent(QPaintEvent*) override
    {
        if (!m_chevron) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPen pen(Palette::dim(Look::of(palette(), false)), 1.6);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        // The origin moves to the middle of the slot first, so that the quarter turn of the closed
        // state spins the chevron about its own centre and not about the header's corner.
        painter.translate(kSlot / 2, height() / 2.0);
        if (!m_open) painter.rotate(-90);
        painter.drawPath(Symbols::chevron(QRectF(-kSlot / 2, -kSlot / 2, kSlot, kSlot)));
    }

private:
    bool m_chevron = false;
    bool m_open = false;
};

// One listed item: a filled (done) or outlined (new) square and the item's text.
class ItemLine final : public Clickable {
public:
    ItemLine(const IndexedItem& item, Palette::Name colour, bool filled, QWidget* parent)
        : Clickable(parent, Form::view), m_colour(colour), m_filled(filled)
    {
        setObjectName(u"sinceItem"_s);
        auto* row = new QHBoxLayout(this);
        // 12 + 8 = 20 keeps the text clear of the square painted in the slot. The "more" button in
        // fill is inset by the same 20 and so starts where the texts do.
        row->setContentsMargins(int(kSlot) + 8, 0, 0, 0);
        auto* text = new QLabel(item.item.displayText(), this);
        text->setWordWrap(true);
        text->setFont(Typeface::sized(13));
        // Markup characters in an item are shown as they were typed.
        text->setTextFormat(Qt::PlainText);
        // The label covers most of the row; without this it would stand between the mouse and the
        // row, which is the actual button.
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        row->addWidget(text);
        // The text sits in a child label, so the row has to be given a name of its own for
        // assistive tools.
        setAccessibleName(item.item.displayText());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        const QColor colour = Palette::color(m_colour, Look::of(palette(), false));
        // A fixed top of 5 keeps the square beside the first line of text however far the text
        // wraps.
        const QRectF mark((kSlot - kMark) / 2, 5, kMark, kMark);
        QPainterPath path;
        path.addRoundedRect(mark, 2, 2);
        if (m_filled)
            painter.fillPath(path, colour);
        else
            painter.strokePath(path, QPen(colour, 1.5));
    }

private:
    Palette::Name m_colour;
    bool m_filled;
};

// A drifting document and a quiet project want a look; missing files are a suggestion.
Palette::Name flagColour(const HealthSignal& flag)
{
    if (std::holds_alternative<HealthSignal::MissingSetup>(flag.value)) return Palette::Name::sage;
    if (const auto* recent = std::get_if<HealthSignal::Recency>(&flag.value))
        return recent->stale ? Palette::Name::amber : Palette::Name::moss;
    // Whatever kind of signal is not picked out above lands here, one added later included.
    return Palette::Name::amber;
}

QLabel* heading(const QString& title, QWidget* parent)
{
    auto* label = new QLabel(title.toUpper(), parent);
    QFont font = Typeface::sized(11, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Palette::faint(Look::of(parent->palette(), false)));
    label->setPalette(colours);
    return label;
}

}  // namespace

// Zero counts are left out: 2 done, 0 new and 1 flag give "2 done · 1 flag" after the date. No
// escaping here, as the result is plain text.
QString SinceLine::summary(const QDateTime& since, const QDateTime& now, qsizetype done,
                           qsizetype fresh, qsizetype flags, const FriendlyDate& dates)
{
    const bool withYear = dates.calendar.day(since).year() != dates.calendar.day(now).year();
    QString text = u"Since "_s + dates.absolute(since, withYear);
    QStringList parts;
    if (done >= 1) parts << counted(done, u"done"_s);
    if (fresh >= 1) parts << counted(fresh, u"new"_s);
    if (flags >= 1) parts << flagsText(flags);
    if (parts.isEmpty()) parts << u"files changed"_s;
    for (const QString& part : parts) text += u" · "_s + part;
    return text;
}

// 3 of 3 are shown, but 3 of 4, so a cut list always hides at least one row.
qsizetype SinceLine::shown(qsizetype total, bool showsAll)
{
    return showsAll || total < 4 ? total : 3;
}

// 7 items in a cut list give "4 more". The 3 taken off is the number of rows shown keeps, and the
// two must stay equal.
QString SinceLine::more(qsizetype total, bool showsAll)
{
    if (shown(total, showsAll) == total) return {};
    return QString::number(total - 3) + u" more"_s;
}

SinceLine::SinceLine(ProjectNews news, FriendlyDate dates, QDateTime now, Intents intents,
                     QWidget* parent)
    : QWidget(parent),
      m_news(std::move(news)),
      m_dates(std::move(dates)),
      m_now(std::move(now)),
      m_intents(std::move(intents))
{
    setObjectName(u"sinceLine"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* headRow = new QHBoxLayout;
    headRow->setContentsMargins(12, 3, 4, 3);
    headRow->setSpacing(4);
    // hasList reads m_news, which the initialisers above have already filled.
    auto* header = new Header(hasList(), this);
    m_header = header;
    auto* inside = new QHBoxLayout(header);
    // 12 for the chevron and a gap of 6; with no chevron the text starts at the header's edge.
    inside->setContentsMargins(hasList() ? int(kSlot) + 6 : 0, 0, 0, 0);
    m_summary = new QLabel(header);
    m_summary->setObjectName(u"sinceSummary"_s);
    m_summary->setTextFormat(Qt::RichText);
    m_summary->setFont(Typeface::sized(12));
    // Clicks on the summary have to reach the header beneath it.
    m_summary->setAttribute(Qt::WA_TransparentForMouseEvents);
    const Look look = Look::of(palette(), false);
    QPalette colours = m_summary->palette();
    colours.setColor(QPalette::WindowText, Palette::dim(look));
    m_summary->setPalette(colours);
    m_summary->setText(summaryHtml(m_news.since, m_now, qsizetype(m_news.done.size()),
                                   qsizetype(m_news.fresh.size()), qsizetype(m_news.flags.size()),
                                   m_dates, look));
    inside->addWidget(m_summary, 1);
    header->setAccessibleName(summaryText());
    // A click does nothing without a list, so the head is announced as text and not as a button.
    if (!hasList()) header->setAccessibleRole(QAccessible::StaticText);
    connect(header, &QAbstractButton::clicked, this, [this] { toggle(); });
    headRow->addWidget(header, 1);

    m_hide = new QuietButton(u"Hide"_s, this);
    m_hide->setObjectName(u"sinceHide"_s);
    m_hide->setFont(Typeface::sized(12, QFont::Medium));
    m_hide->setColours(Palette::Name::sage);
    m_hide->setToolTip(u"Mark these as seen, until something new comes in"_s);
    m_hide->setMinimumSize(24, 24);
    connect(m_hide, &QAbstractButton::clicked, this, [this] {
        m_open = false;
        if (m_list) m_list->hide();
        // The callback comes last, so nothing here touches the widget after its owner has
        // answered.
        if (m_intents.hide) m_intents.hide();
    });
    headRow->addWidget(m_hide);
    column->addLayout(headRow);

    m_list = new QWidget(this);
    m_list->setObjectName(u"sinceList"_s);
    m_listColumn = new QVBoxLayout(m_list);
    m_listColumn->setContentsMargins(12, 2, 12, 10);
    m_listColumn->setSpacing(8);
    // The list starts out hidden and empty; the first toggle fills it.
    m_list->hide();
    column->addWidget(m_list);
    column->addStretch(1);
}

bool SinceLine::hasList() const
{
    return !m_news.done.empty() || !m_news.fresh.empty() || !m_news.flags.empty();
}

QString SinceLine::summaryText() const
{
    return summary(m_news.since, m_now, qsizetype(m_news.done.size()),
                   qsizetype(m_news.fresh.size()), qsizetype(m_news.flags.size()), m_dates);
}

void SinceLine::toggle()
{
    if (!hasList()) return;
    m_open = !m_open;
    static_cast<Header*>(m_header)->setOpen(m_open);
    // The rows are made before the list is shown, so it never appears empty or with those of an
    // earlier opening.
    if (m_open) fill();
    m_list->setVisible(m_open);
}

// Lifts the cut from both lists at once, whichever button asked. Nothing here sets m_showsAll
// back, so the lists stay whole when the fold is closed and opened again. With the fold closed it
// takes effect at the next opening.
void SinceLine::showAll()
{
    m_showsAll = true;
    if (m_open) fill();
}

// After a refill the old rows are still children of m_list until the event loop deletes them, so
// rows in a hidden section are passed over. isHidden is asked rather than isVisible because it
// does not depend on whether the window itself is on screen.
std::vector<Clickable*> SinceLine::itemRows() const
{
    std::vector<Clickable*> rows;
    for (Clickable* row : m_list->findChildren<Clickable*>())
        if (row->objectName() == u"sinceItem" && !row->parentWidget()->isHidden())
            rows.push_back(row);
    return rows;
}

// Builds the list from nothing each time, so it may be called again while the fold is open, as
// showAll does.
void SinceLine::fill()
{
    while (QLayoutItem* item = m_listColumn->takeAt(0)) {
        // Later: the button that asked for all rows may be one of them.
        if (QWidget* widget = item->widget()) {
            // Hidden at once, so that the old section is neither seen nor counted by itemRows
            // while it waits to be deleted.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt hands over the layout item, which is freed here; the widget it held belongs to
        // m_list and goes its own way.
        delete item;
    }
    m_more = nullptr;
    const auto list = [&](const QString& title, const std::vector<IndexedItem>& items,
                          Palette::Name colour, bool filled) {
        if (items.empty()) return;
        auto* section = new QWidget(m_list);
        auto* rows = new QVBoxLayout(section);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(2);
        rows->addWidget(heading(title, section));
        const qsizetype count = shown(qsizetype(items.size()), m_showsAll);
        for (qsizetype i = 0; i < count; ++i) {
            const IndexedItem& item = items[size_t(i)];
            auto* line = new ItemLine(item, colour, filled, section);
            // The item is captured as a copy, so the click does not lean on a reference into the
            // vector.
            connect(line, &QAbstractButton::clicked, this, [this, item] {
                // The opener counts lines from 1.
                if (m_intents.open) m_intents.open(item, item.item.line + 1);
            });
            rows->addWidget(line);
        }
        const QString cut = more(qsizetype(items.size()), m_showsAll);
        if (!cut.isEmpty()) {
            auto* button = new QuietButton(cut, section);
            button->setObjectName(u"sinceMore"_s);
            button->setFont(Typeface::sized(12, QFont::Medium));
            button->setColours(Palette::Name::faint);
            connect(button, &QAbstractButton::clicked, this, [this] { showAll(); });
            auto* inset = new QHBoxLayout;
            inset->setContentsMargins(20, 0, 0, 0);
            inset->addWidget(button);
            inset->addStretch(1);
            rows->addLayout(inset);
            // With both lists cut, this keeps the button under "Done", which is built first.
            if (!m_more) m_more = button;
        }
        m_listColumn->addWidget(section);
        // A new child widget counts as hidden until it is shown; without this itemRows would leave
        // out the rows just made.
        section->show();
    };
    list(u"Done"_s, m_news.done, Palette::Name::moss, true);
    list(u"New"_s, m_news.fresh, Palette::Name::faint, false);
    if (!m_news.flags.empty()) {
        auto* section = new QWidget(m_list);
        auto* rows = new QVBoxLayout(section);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(2);
        rows->addWidget(heading(u"Needs a look"_s, section));
        // Flags are plain labels: they take no click, are not cut at three and do not turn up in
        // itemRows.
        for (const HealthSignal& flag : m_news.flags) {
            auto* label = new QLabel(section);
            label->setObjectName(u"sinceFlag"_s);
            label->setFont(Typeface::sized(12));
            label->setTextFormat(Qt::RichText);
            const Look look = Look::of(palette(), false);
            // The phrase is escaped for rich text, and colour and phrase go in with a single call,
            // so a "%1" inside the phrase is not taken for a place to fill.
            label->setText(u"<span style=\"color:%1\">●</span>&nbsp;&nbsp;%2"_s.arg(
                Palette::color(flagColour(flag), look).name(),
                HealthPhrase::text(flag, m_dates, m_now).toHtmlEscaped()));
            rows->addWidget(label);
        }
        m_listColumn->addWidget(section);
    }
}

}  // namespace quorlen
