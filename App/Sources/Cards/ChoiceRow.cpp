/*
 * Lays a card's answers against the right edge, in one row when the width allows and otherwise in
 * a column. Each resize runs arrange(), which compares the width with rowWidth(); heightForWidth()
 * makes the same comparison, so the height a layout grants suits the form the answers then take.
 * The two must keep the same test and the same gaps.
 */
#include "Cards/ChoiceRow.h"

#include "Panel/ChromeLook.h"
#include "Panel/Clickable.h"
#include "Panel/Metrics.h"
#include "Panel/PopupMenu.h"
#include "Panel/Typeface.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace quorlen {

namespace {

// `rowSpacing`, `columnSpacing`: written at the standard body size and scaled where
// used (`Metrics`).
constexpr int rowSpacing = 14;
constexpr int columnSpacing = 6;
constexpr int buttonHeight = 24;

// One answer: its title with 6 points either side, the whole rectangle clickable.
class AnswerButton final : public Clickable {
public:
    AnswerButton(const Choice& choice, bool primary, QWidget* parent)
        : Clickable(parent), m_primary(primary)
    {
        // The row runs an answer's action; only an answer that has no action of its own
        // opens its menu below itself instead.
        const bool dropDown = choice.menu && !choice.action;
        setText(dropDown ? choice.title + QStringLiteral(" \u25BE") : choice.title);
        setAccessibleName(choice.title);
        if (dropDown) setAccessibleRole(QAccessible::ButtonMenu);
        setEnabled(choice.enabled);
        setToolTip(choice.help.value_or(QString()));
        setFont(Typeface::sized(12, QFont::Medium));
        resize(sizeHint());
        // The handler holds its own copies of the action and the menu maker, so nothing refers to
        // the choice once the constructor returns.
        connect(this, &QAbstractButton::clicked, this,
                [this, action = choice.action, menu = dropDown ? choice.menu : nullptr] {
                    if (action) {
                        action();
                        return;
                    }
                    if (menu) PopupMenu::show(menu(), mapToGlobal(QPoint(0, height())));
                });
    }

    QSize sizeHint() const override
    {
        // The 12 is the 6 on either side: a title 40 wide gives a button 52 by 24.
        return {QFontMetrics(font()).horizontalAdvance(text()) + 12, buttonHeight};
    }

    Palette::Name colour() const
    {
        // Being disabled is tested first, so even the primary answer turns faint when it is
        // disabled later.
        if (!isEnabled()) return Palette::Name::faint;
        return m_primary ? Palette::Name::sage : Palette::Name::dim;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(chromeColor(*this, colour()));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    bool m_primary;
};

}  // namespace

ChoiceRow::ChoiceRow(std::vector<Choice> choices, bool hasPrimary, QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The primary answer is found by title, so titles must differ within a row for just one to
    // stand out.
    const QString last = choices.empty() ? QString() : choices.back().title;
    for (const Choice& choice : choices) {
        // The primary answer is the last; a disabled one stands out as nothing.
        const bool primary = hasPrimary && choice.enabled && choice.title == last;
        m_buttons.push_back(new AnswerButton(choice, primary, this));
    }
}

int ChoiceRow::rowWidth() const
{
    int width = 0;
    for (QAbstractButton* b : m_buttons) width += b->sizeHint().width();
    // The count is made an int before 1 is taken off, and an empty row gets no gaps rather than a
    // negative one. Buttons of 50, 60 and 70 with gaps of 14 make 208.
    return width + Metrics::scaled(rowSpacing) * std::max(0, int(m_buttons.size()) - 1);
}

QSize ChoiceRow::sizeHint() const
{
    return {rowWidth(), buttonHeight};
}

QSize ChoiceRow::minimumSizeHint() const
{
    // A column can be as narrow as its widest answer, so that is the least width asked for.
    int widest = 0;
    for (QAbstractButton* b : m_buttons) widest = std::max(widest, b->sizeHint().width());
    return {widest, buttonHeight};
}

int ChoiceRow::heightForWidth(int width) const
{
    if (width >= rowWidth() || m_buttons.empty()) return buttonHeight;
    const int n = int(m_buttons.size());
    // Three answers with gaps of 6 need 3 * 24 + 2 * 6 = 84.
    return n * buttonHeight + (n - 1) * Metrics::scaled(columnSpacing);
}

void ChoiceRow::arrange()
{
    m_column = width() < rowWidth();
    if (!m_column) {
        // The spare width goes to the left: a row of 208 in a width of 300 starts at 92.
        int x = width() - rowWidth();
        for (QAbstractButton* b : m_buttons) {
            b->setGeometry(x, (height() - buttonHeight) / 2, b->sizeHint().width(), buttonHeight);
            x += b->sizeHint().width() + Metrics::scaled(rowSpacing);
        }
        return;
    }
    int y = 0;
    for (QAbstractButton* b : m_buttons) {
        const int w = b->sizeHint().width();
        b->setGeometry(width() - w, y, w, buttonHeight);
        y += buttonHeight + Metrics::scaled(columnSpacing);
    }
}

void ChoiceRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void ChoiceRow::mousePressEvent(QMouseEvent* event)
{
    // QWidget ignores a press by default, which would pass it on to the parent; accepting it ends
    // it here.
    event->accept();
}
void ChoiceRow::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

}  // namespace quorlen
