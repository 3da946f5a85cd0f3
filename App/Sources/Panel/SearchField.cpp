/*
 * Keeps a line edit and the shared panel state in step, in both text and keyboard focus. Typing
 * goes from the edit into `setTyped`, and `typedChanged` brings the state's text back. Focus
 * events of the edit reach the state through the event filter and `focusChanged`, while
 * `followState` carries the state's wish to the edit. The ways back to the edit compare before
 * they write, which stops a change from circling. The field holds the state by reference, so the
 * state has to outlive it.
 */
#include "Panel/Clickable.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/PlatformWording.h"
#include "Panel/SearchField.h"
#include "Panel/Symbols.h"
#include "Panel/Typeface.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace quorlen {

namespace {

// A symbol drawn in a fixed box in the faint colour.
class SymbolMark final : public QWidget {
public:
    SymbolMark(QString symbol, double size, QWidget* parent)
        : QWidget(parent), m_symbol(std::move(symbol)), m_size(size)
    {
        setFixedSize(24, 24);
        // Lets clicks pass through the mark to the field beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Centres the symbol: a size of 15 in the 24 wide mark leaves 4.5 on each side.
        const QRectF box((width() - m_size) / 2, (height() - m_size) / 2, m_size, m_size);
        Symbols::draw(painter, m_symbol, box, chromeColor(*this, Palette::Name::faint), 1.3);
    }

private:
    QString m_symbol;
    double m_size;
};

// A plain button drawing one symbol in the faint colour, 24 by 24.
class SymbolButton final : public Clickable {
public:
    SymbolButton(QString symbol, double size, QWidget* parent)
        : Clickable(parent), m_symbol(std::move(symbol)), m_size(size)
    {
        setFixedSize(24, 24);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRectF box((width() - m_size) / 2, (height() - m_size) / 2, m_size, m_size);
        Symbols::draw(painter, m_symbol, box, chromeColor(*this, Palette::Name::faint), 1.3);
    }

private:
    QString m_symbol;
    double m_size;
};

}  // namespace

QString SearchField::hideBarHelp()
{
    return QStringLiteral("Hide the filter bar (") +
           PlatformWording::key(Qt::Key_F, Qt::ControlModifier) + QStringLiteral(" shows it)");
}

SearchField::SearchField(PanelState& state, const QString& prompt, bool alone, QWidget* parent)
    : QWidget(parent), m_state(state), m_alone(alone)
{
    setMinimumHeight(28);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, Metrics::scaled(2), 0);
    row->setSpacing(Metrics::scaled(5));
    row->addWidget(new SymbolMark(QStringLiteral("magnifyingglass"), 15, this));

    m_edit = new QLineEdit(this);
    m_edit->setFrame(false);
    m_edit->setPlaceholderText(prompt);
    m_edit->setAccessibleName(prompt);
    m_edit->setFont(Typeface::sized(13));
    // A field built in the middle of a search starts with the text typed so far.
    m_edit->setText(m_state.typed());
    QPalette colours = m_edit->palette();
    // The transparent base lets the rounded surface from `paintEvent` show through the edit.
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, chromeColor(*this, Palette::Name::text));
    colours.setColor(QPalette::PlaceholderText, chromeColor(*this, Palette::Name::faint));
    m_edit->setPalette(colours);
    // Key and focus events go to the edit rather than to this widget, so they have to be watched
    // there.
    m_edit->installEventFilter(this);
    row->addWidget(m_edit, 1);

    auto* clear = new SymbolButton(QStringLiteral("xmark.circle.fill"), alone ? 12 : 13, this);
    clear->setToolTip(alone ? SearchField::hideBarHelp()
                            : QStringLiteral("Clear and close search"));
    clear->setAccessibleName(alone ? QStringLiteral("Hide the filter bar")
                                   : QStringLiteral("Clear and close search"));
    connect(clear, &QAbstractButton::clicked, this, &SearchField::clear);
    m_clear = clear;
    row->addWidget(clear);

    // `textEdited` reports only the user's own changes, not `setText`, so text coming from the
    // state is not sent back to it.
    connect(m_edit, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_state.setTyped(text); });
    // `setText` moves the cursor to the end, so equal text is left alone; otherwise typing in the
    // middle of a word would lose its place.
    connect(&m_state, &PanelState::typedChanged, this, [this] {
        if (m_edit->text() != m_state.typed()) m_edit->setText(m_state.typed());
    });
    connect(&m_state, &PanelState::searchFocusedChanged, this, &SearchField::followState);
}

QWidget* SearchField::clearButton() const
{
    return m_clear;
}

QString SearchField::prompt() const
{
    return m_edit->placeholderText();
}

void SearchField::clear()
{
    if (m_alone) {
        m_state.hideBar();
        return;
    }
    if (!m_state.query().isEmpty()) {
        m_state.endSearch();
        return;
    }
    // Text still inside the typing delay only closes the search; an empty field also widens
    // the tab back to everything.
    const bool typedEmpty = m_state.typed().isEmpty();
    // `typedEmpty` is read before this call, so nothing the call does to the typed text can alter
    // the choice below.
    m_state.endSearch();
    if (typedEmpty) m_state.showAll();
}

void SearchField::followState()
{
    // Setting the focus leads through `focusChanged` back to the state; by then both sides agree
    // and this test ends the round.
    if (m_state.searchFocused() == m_edit->hasFocus()) return;
    if (m_state.searchFocused())
        m_edit->setFocus(Qt::OtherFocusReason);
    else
        m_edit->clearFocus();
}

void SearchField::focusChanged(bool focused)
{
    // Focus gained by a click or the Tab key starts a search, but losing focus does not end one.
    if (focused && !m_state.searching()) m_state.startSearch();
    m_state.setSearchFocused(focused);
    update();
}

void SearchField::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The edit has no focus while it is hidden, so a wish the state already holds is applied now.
    followState();
}

bool SearchField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        switch (event->type()) {
            case QEvent::KeyPress: {
                const auto* key = static_cast<QKeyEvent*>(event);
                if (key->key() == Qt::Key_Escape) {
                    m_state.endSearch();
                    // Returning true consumes Escape; other keys go on to the edit.
                    return true;
                }
                break;
            }
            case QEvent::FocusIn:
                focusChanged(true);
                break;
            case QEvent::FocusOut:
                focusChanged(false);
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SearchField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The 2 wide ring reaches 1 to either side of its path, so an inset of 1 keeps it inside the
    // widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), Metrics::controlRadius(),
                         Metrics::controlRadius());
    painter.fillPath(shape, chromeColor(*this, Palette::Name::surface));
    if (m_edit->hasFocus()) {
        QColor ring = chromeColor(*this, Palette::Name::sage);
        ring.setAlphaF(float(ring.alphaF() * 0.55));
        painter.setPen(QPen(ring, 2));
        painter.drawPath(shape);
    }
}

}  // namespace quorlen
