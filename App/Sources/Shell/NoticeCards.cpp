/*
 * Shows the current notices as a column of cards, and replaces the whole column whenever
 * `AppNotices` reports a change. A card is never updated in place: it takes its text and buttons
 * from the notice once, and its buttons call back into the notices or run the notice's own action.
 * The notices are held by reference, here and in each card's "Dismiss", so they must outlive this
 * widget.
 */
#include "Shell/NoticeCards.h"

#include "Cards/ChoiceRow.h"
#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/Typeface.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

QLabel* line(const QString& text, const QFont& font, const QColor& colour, QWidget* parent)
{
    auto* shown = new QLabel(text, parent);
    // Characters that look like markup show as they stand, where the label's automatic format
    // might interpret them.
    shown->setTextFormat(Qt::PlainText);
    shown->setWordWrap(true);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    shown->setFont(font);
    QPalette colours = shown->palette();
    colours.setColor(QPalette::WindowText, colour);
    shown->setPalette(colours);
    return shown;
}

// One notice: a rounded card on the surface colour, outlined in terracotta as the cards of a
// half-written file are.
class NoticeCard final : public QWidget {
public:
    NoticeCard(const AppNotices::Notice& notice, AppNotices& notices, QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(u"noticeCard"_s);
        const Look look = Look::of(palette(), false);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(Metrics::cardMargins());
        column->setSpacing(Metrics::cardLineSpacing());
        m_text = notice.text;
        column->addWidget(line(notice.text, Typeface::sized(12, QFont::DemiBold),
                               Palette::terracotta(look), this));
        if (!notice.advice.isEmpty()) {
            // `texts` gives this back as one string, the advice on a line of its own after the
            // notice.
            m_text += u'\n' + notice.advice;
            column->addWidget(line(notice.advice, Typeface::sized(12), Palette::dim(look), this));
        }
        std::vector<Choice> choices;
        // The key is copied into the action because the notice belongs to a list that lasts only
        // as long as `rebuild`.
        choices.push_back(Choice{u"Dismiss"_s,
                                 [&notices, key = notice.key] { notices.dismiss(key); },
                                 true,
                                 u"Hide this until it says something new"_s,
                                 {}});
        // An action needs both a title and something to run; with either one absent the card
        // offers "Dismiss" alone.
        if (!notice.actionTitle.isEmpty() && notice.action)
            choices.push_back(Choice{notice.actionTitle, notice.action, true, {}, {}});
        const bool primary = choices.size() > 1;
        column->addWidget(new ChoiceRow(std::move(choices), primary, this));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    const QString& text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // Read at each paint, so the fill and outline follow a changed palette.
        const Look look = Look::of(palette(), false);
        QPainterPath shape;
        // Half a pixel inwards, the outline of width 1 lies wholly inside the widget instead of
        // being cut off at its rim.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Metrics::cardRadius(),
                             Metrics::cardRadius());
        painter.fillPath(shape, Palette::surface(look));
        QColor edge = Palette::terracotta(look);
        edge.setAlphaF(edge.alphaF() * 0.6f);
        painter.setPen(QPen(edge, 1));
        painter.drawPath(shape);
    }

private:
    QString m_text;
};

}  // namespace

NoticeCards::NoticeCards(AppNotices& notices, QWidget* parent) : QWidget(parent), m_notices(notices)
{
    setObjectName(u"noticeCards"_s);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(Metrics::scaled(8));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&m_notices, &AppNotices::changed, this, &NoticeCards::rebuild);
    // The signal tells only of later changes, so the notices already there are shown here.
    rebuild();
}

std::vector<QWidget*> NoticeCards::cards() const
{
    std::vector<QWidget*> found;
    for (int i = 0; i < m_column->count(); ++i)
        if (QWidget* card = m_column->itemAt(i)->widget()) found.push_back(card);
    return found;
}

QStringList NoticeCards::texts() const
{
    QStringList texts;
    // The cast holds because `rebuild` puts nothing but `NoticeCard` widgets in the column.
    for (QWidget* card : cards()) texts << static_cast<NoticeCard*>(card)->text();
    return texts;
}

void NoticeCards::rebuild()
{
    // `takeAt` hands over the layout item but not its widget, so the two are disposed of
    // separately.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // The deletion waits for the event loop, so a card whose own button led to this
            // rebuild outlives its click. Until then it is still a child of this widget, hence
            // hidden at once.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const std::vector<AppNotices::Notice> shown = m_notices.shown();
    for (const AppNotices::Notice& notice : shown)
        m_column->addWidget(new NoticeCard(notice, m_notices, this));
    setVisible(!shown.empty());
}

}  // namespace quorlen
