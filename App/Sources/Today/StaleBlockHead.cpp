/*
 * Lays out one row: a title, an optional reason, a stretch, then a button for each action. Whether
 * a callback is given decides the form of the title, either a link that runs it or a plain label
 * that may have a symbol before it. All the widgets are made once in the constructor, which keeps
 * pointers to the title and the buttons for the accessors. Each button takes over its Choice.
 */
#include "Today/StaleBlockHead.h"

#include "Cards/ChoiceButton.h"
#include "Panel/Metrics.h"
#include "Panel/Symbols.h"
#include "Panel/Typeface.h"
#include "Rows/QuietButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The title as a link: underlined and in the accent colour while the pointer is over it, with
// a "›" after it.
class TitleLink final : public QuietButton {
public:
    TitleLink(const QString& title, Palette::Name tint, QWidget* parent)
        : QuietButton(title + u" ›"_s, parent)
    {
        setFont(Typeface::sized(11, QFont::DemiBold));
        setColours(tint, Palette::Name::sage);
        setToolTip(u"Show every snoozed task in Tasks"_s);
    }

protected:
    // The underline follows the hover state at each paint. It has to be in the widget's font
    // before the base class paints the text.
    void paintEvent(QPaintEvent* event) override
    {
        QFont shown = Typeface::sized(11, QFont::DemiBold);
        shown.setUnderline(hovering());
        setFont(shown);
        QuietButton::paintEvent(event);
    }
};

// The block's symbol before a title that is no link.
class SymbolMark final : public QWidget {
public:
    SymbolMark(QString name, Palette::Name tint, QWidget* parent)
        : QWidget(parent), m_name(std::move(name)), m_tint(tint)
    {
        setFixedSize(12, 12);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The colour is looked up at each paint, so the symbol is drawn for the palette the widget
        // has at that moment.
        Symbols::draw(painter, m_name, QRectF(rect()),
                      Palette::color(m_tint, Look::of(palette(), false)));
    }

private:
    QString m_name;
    Palette::Name m_tint;
};

QLabel* text(const QString& value, const QFont& font, Palette::Name colour, QWidget* parent)
{
    auto* label = new QLabel(value, parent);
    // By default QLabel guesses the format and would render a title such as "<b>x</b>" as markup;
    // plain text shows it as written.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText,
                     Palette::color(colour, Look::of(label->palette(), false)));
    label->setPalette(colours);
    return label;
}

}  // namespace

StaleBlockHead::StaleBlockHead(const QString& title, const std::optional<QString>& why,
                               std::vector<Choice> actions, const std::optional<QString>& symbol,
                               Palette::Name tint, std::function<void()> open, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"staleBlockHead"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Metrics::rowInset(), Metrics::scaled(4), Metrics::rowInset(), 0);
    row->setSpacing(Metrics::scaled(6));
    // An empty std::function counts as false. Just one of m_link and m_title is set here and the
    // other stays null, so callers must check the one they ask for. The symbol is used only when
    // there is no link.
    if (open) {
        m_link = new TitleLink(title, tint, this);
        connect(m_link, &QAbstractButton::clicked, this, [open] { open(); });
        row->addWidget(m_link);
    } else {
        // A nested row lets the symbol and title sit closer together, 4 before scaling, than the 6
        // between the other parts.
        auto* titled = new QHBoxLayout;
        titled->setSpacing(Metrics::scaled(4));
        if (symbol) titled->addWidget(new SymbolMark(*symbol, tint, this));
        m_title = text(title, Typeface::sized(11, QFont::DemiBold), tint, this);
        titled->addWidget(m_title);
        row->addLayout(titled);
    }
    if (why) row->addWidget(text(*why, Typeface::sized(11), Palette::Name::faint, this));
    row->addStretch(1);
    for (Choice& choice : actions) {
        // Read before the choice is moved into the button, since its strings may be empty
        // afterwards. A choice without help shows its title as the tooltip.
        const QString help = choice.help.value_or(choice.title);
        auto* button = new ChoiceButton(std::move(choice), this);
        // The head's actions read as links of the accent colour.
        button->setFont(Typeface::sized(12, QFont::Medium));
        button->setColour(Palette::Name::sage);
        button->setToolTip(help);
        m_actions.push_back(button);
        row->addWidget(button);
    }
}

}  // namespace quorlen
