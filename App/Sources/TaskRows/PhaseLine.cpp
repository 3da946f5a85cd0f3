/*
 * Lays out one phase heading from left to right: the name, the bar, the count or the squash
 * button, and the add button. The constructor builds the parts once from the fields, and nothing
 * rebuilds them later. Only the name's brightness and the add button's visibility change
 * afterwards, through syncName() and syncAdd(), which hoverChanged() calls; syncAdd() also runs
 * when the application's focus moves. Parts the fields don't ask for stay null, so the code that
 * uses them later checks first.
 */
#include "TaskRows/PhaseLine.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/PopupMenu.h"
#include "Panel/Typeface.h"
#include "Rows/FocusPickTarget.h"
#include "Rows/QuietButton.h"
#include "Rows/TaggedText.h"
#include "TaskRows/AddTaskButton.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace quorlen {

PhaseLine::PhaseLine(Fields fields, QWidget* parent)
    : Clickable(parent, Form::view), m_fields(std::move(fields))
{
    setObjectName(u"phaseLine"_s);
    setMinimumHeight(24);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Metrics::itemGap());

    const Plan::Phase& phase = m_fields.phase;
    if (m_fields.focused) {
        // The focus mark shows as a chip.
        m_tagged = new TaggedText(this);
        m_tagged->setText(nameText());
        m_tagged->setSize(12, m_fields.current ? QFont::DemiBold : QFont::Normal);
        m_tagged->setLineLimit(1);
        m_tagged->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Mouse events pass through the chip text to the line, which takes the click.
        m_tagged->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        row->addWidget(m_tagged, 1);
    } else {
        m_name = new QLabel(nameText(), this);
        m_name->setFont(Typeface::sized(12, m_fields.current ? QFont::DemiBold : QFont::Normal));
        m_name->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // A phase name is the user's text, so characters that look like markup must show as typed.
        m_name->setTextFormat(Qt::PlainText);
        row->addWidget(m_name, 1);
    }
    syncName();

    if (m_fields.progressBar)
        if (QWidget* bar = m_fields.progressBar(fraction(), 54)) {
            // The bar is asked for at width 54 and fixed there too, so bars line up from one phase
            // to the next. A null bar simply leaves the place out.
            bar->setFixedWidth(54);
            row->addWidget(bar);
        }
    if (!m_fields.squash) {
        m_count = countColumn(QString::number(phase.done) + u" / "_s + QString::number(phase.total),
                              m_fields.widest);
        row->addWidget(m_count);
    } else {
        m_squash = new QuietButton(u"Squash\u2026"_s, this);
        m_squash->setFont(Typeface::sized(11, QFont::DemiBold));
        m_squash->setToolTip(u"Squash the phase's done lines into one"_s);
        m_squash->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The button is at least as wide as the widest count text and never narrower than its own
        // hint, so it holds the same column as the counts on the other lines.
        const int wide = QFontMetrics(Typeface::sized(11)).horizontalAdvance(m_fields.widest);
        m_squash->setMinimumWidth(std::max(wide, m_squash->sizeHint().width()));
        connect(m_squash, &QuietButton::clicked, this, [squash = m_fields.squash] { squash(); });
        row->addWidget(m_squash);
    }
    if (m_fields.add) {
        m_add = new AddTaskButton(phase.name, false, std::nullopt, m_fields.add, this);
        QSizePolicy keep = m_add->sizePolicy();
        // The hidden button keeps its space, so the name, bar and count don't shift when the
        // pointer enters the line.
        keep.setRetainSizeWhenHidden(true);
        m_add->setSizePolicy(keep);
        row->addWidget(m_add);
    }
    syncAdd();
    // The add button shows under the pointer, and while the keyboard is on the line or on it,
    // so that Tab reaches it.
    connect(qApp, &QApplication::focusChanged, this, [this] { syncAdd(); });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_fields.toggle) m_fields.toggle();
    });

    setToolTip(m_fields.open ? u"Fold this phase's tasks"_s : u"Show this phase's tasks"_s);
    setAccessibleName(phase.name + u", "_s + QString::number(phase.done) + u" of "_s +
                      QString::number(phase.total) + u" done"_s +
                      (m_fields.current ? u", current phase"_s : QString()));
    setAccessibleDescription(m_fields.open ? u"Folds this phase's tasks"_s
                                           : u"Shows this phase's tasks"_s);
    picksFocus(this, pickAction());
}

QString PhaseLine::nameText() const
{
    return m_fields.focused ? m_fields.phase.name + u" #focus"_s : m_fields.phase.name;
}

QString PhaseLine::accessibilityValue() const
{
    return m_fields.open ? u"Shown"_s : u"Folded"_s;
}

double PhaseLine::fraction() const
{
    const Plan::Phase& phase = m_fields.phase;
    // The total is tested first to avoid dividing by zero, and the casts avoid integer division: 3
    // done of 4 gives 0.75, not 0.
    return phase.total == 0 ? 1.0 : double(phase.done) / double(phase.total);
}

QLabel* PhaseLine::countColumn(const QString& text, const QString& widest)
{
    // The label has no parent yet; adding it to a layout that is set on a widget gives it one.
    auto* label = new QLabel(text);
    QFont font = Typeface::sized(11);
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QFontMetrics metrics(font);
    // Taking the larger of the two widths keeps a text longer than `widest` from being cut off.
    label->setMinimumWidth(
        std::max(metrics.horizontalAdvance(widest), metrics.horizontalAdvance(text)));
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return label;
}

std::function<void()> PhaseLine::pickAction() const
{
    // The action is found by its exact title, so changing that title where the actions are made
    // leaves the line without a pick action.
    for (const HeadingAction& action : m_fields.actions)
        if (action.title == u"Focus Phase"_s) return action.perform;
    return {};
}

std::unique_ptr<QMenu> PhaseLine::menu() const
{
    auto menu = std::make_unique<QMenu>();
    for (const HeadingAction& action : m_fields.actions) {
        if (action.divided) menu->addSeparator();
        // The menu is the connection's context and the action is copied, so the menu doesn't need
        // this line to stay alive.
        QObject::connect(menu->addAction(action.title), &QAction::triggered, menu.get(),
                         [perform = action.perform] {
                             if (perform) perform();
                         });
    }
    return menu;
}

void PhaseLine::syncName()
{
    const bool bright = m_fields.current || hovering();
    if (m_tagged) m_tagged->setDim(!bright);
    // Just one of m_tagged and m_name exists: the chip text is dimmed above, and the plain label
    // takes a palette colour below.
    if (!m_name) return;
    QPalette palette = m_name->palette();
    palette.setColor(QPalette::WindowText,
                     chromeColor(*this, bright ? Palette::Name::text : Palette::Name::dim));
    m_name->setPalette(palette);
}

void PhaseLine::syncAdd()
{
    if (!m_add) return;
    const QWidget* keyboard = QApplication::focusWidget();
    // Focus on the button itself counts too; otherwise tabbing from the line to the button would
    // hide it at once.
    const bool held = keyboard && (keyboard == this || keyboard == m_add);
    m_add->setVisible(m_fields.open && (hovering() || held));
    m_add->setEnabled(m_fields.open);
}

void PhaseLine::hoverChanged()
{
    syncAdd();
    syncName();
}

void PhaseLine::contextMenuEvent(QContextMenuEvent* event)
{
    if (std::unique_ptr<QMenu> made = menu(); !made->isEmpty())
        PopupMenu::show(std::move(made), event->globalPos());
    // The event is accepted even when there is no menu, so a right click here doesn't go on to the
    // parent's context menu.
    event->accept();
}

}  // namespace quorlen
