/*
 * Builds and paints the choice chips of a triage item. The state, help and colours functions are
 * static and depend only on their arguments, while a chip keeps the state it was made with. A
 * click only reports the choice; a different look comes from the owner making new chips.
 */
#include "Clipboard/TriageChip.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/Typeface.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace quorlen {

TriageChip::State TriageChip::state(TriageChoice choice, std::optional<TriageChoice> picked,
                                    std::optional<TriageChoice> recommended)
{
    // An empty optional equals no choice. With Later picked and Plan recommended, Later is on and
    // Plan is plain, because any pick switches the recommendation off.
    return {picked == choice, !picked && recommended == choice};
}

QString TriageChip::help(TriageChoice choice, State state)
{
    if (state.on) return title(choice) + u": picked. Click to take it back"_s;
    if (state.recommended) return title(choice) + u", recommended"_s;
    return title(choice);
}

TriageChip::Colours TriageChip::colours(TriageChoice choice, State state, bool hovering)
{
    using Name = Palette::Name;
    // A picked Drop gets a neutral fill; Plan and Later get the accent at 14 percent behind accent
    // text. Hovering changes only a chip that is neither picked nor recommended.
    if (state.on) {
        if (choice == TriageChoice::drop) return {Name::text, Name::overlay, 1, std::nullopt};
        return {Name::sage, Name::sage, 0.14, std::nullopt};
    }
    if (state.recommended) return {Name::sage, std::nullopt, 1, Name::sage};
    return {hovering ? Name::text : Name::dim, std::nullopt, 1, Name::overlay};
}

std::vector<TriageChip*> TriageChip::chips(std::optional<TriageChoice> picked,
                                           std::optional<TriageChoice> recommended, Pick pick,
                                           QWidget* parent)
{
    std::vector<TriageChip*> made;
    // Each closure holds its own copy of `pick`, and the parent owns the chips, so the returned
    // vector is just a list of pointers.
    for (const TriageChoice choice : allCases<TriageChoice>())
        made.push_back(new TriageChip(
            choice, state(choice, picked, recommended),
            [pick, choice] {
                if (pick) pick(choice);
            },
            parent));
    return made;
}

TriageChip::TriageChip(TriageChoice choice, State state, std::function<void()> action,
                       QWidget* parent)
    : Clickable(parent), m_choice(choice), m_state(state)
{
    setText(title(choice));
    setFont(Typeface::sized(12, QFont::Medium));
    setToolTip(help(choice, state));
    setCheckable(true);
    setChecked(state.on);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A checkable button flips its checked state before it emits clicked, so the handler puts it
    // back. That happens before the action, which may lead the owner to replace this chip.
    connect(this, &QAbstractButton::clicked, this, [this, action = std::move(action)] {
        setChecked(m_state.on);  // the owner decides; the chip shows what it is given
        if (action) action();
    });
}

QSize TriageChip::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {std::max(Metrics::scaled(24), metrics.horizontalAdvance(text()) + Metrics::scaled(20)),
            std::max(Metrics::scaled(24), metrics.height() + Metrics::scaled(8))};
}

void TriageChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Look look = chromeLook(*this);
    const Colours now = colours();
    // The half-pixel inset keeps the 1-wide border inside the widget: at a width of 40 the path
    // runs from 0.5 to 39.5 and the stroke covers 0 to 40.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, Metrics::chipRadius(), Metrics::chipRadius());
    if (now.fill) {
        QColor fill = Palette::color(*now.fill, look);
        // Multiplies the opacity into the palette colour's own alpha instead of overwriting it.
        fill.setAlphaF(float(fill.alphaF() * now.fillOpacity));
        painter.fillPath(shape, fill);
    }
    if (now.border) painter.strokePath(shape, QPen(Palette::color(*now.border, look), 1));
    painter.setPen(Palette::color(now.text, look));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace quorlen
