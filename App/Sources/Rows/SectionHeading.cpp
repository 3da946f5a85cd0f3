/*
 * Builds a section's heading: a title, a New Round glyph and an open arrow when the fields provide
 * for them, and below them a source path that a click shows or hides. The constructor makes these
 * parts once, and later code tests for the optional ones before touching them. The context menu is
 * built afresh from the same fields on each request. The focus pick target is made only when a
 * pick first arrives, and it runs one of the menu's focus actions.
 */
#include "Rows/SectionHeading.h"

#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/PopupMenu.h"
#include "Panel/Typeface.h"
#include "Rows/HeadingGlyph.h"
#include "Rows/TaggedText.h"

#include <QApplication>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>

namespace quorlen {

SectionHeading::SectionHeading(Fields fields, QWidget* parent)
    : Clickable(parent, Form::view), m_fields(std::move(fields)), m_title(new TaggedText(this))
{
    setObjectName(QStringLiteral("sectionHeading"));
    m_title->setText(m_fields.title);
    m_title->startDone(m_fields.done);
    m_title->setHidesLifecycle(true);
    m_title->setSize(12, QFont::Medium);
    m_title->setDim(true);
    m_title->setLineLimit(std::nullopt);
    // With height for width, the layout asks the title how tall it is at the width it gets, so a
    // wrapped title can have the lines it needs.
    QSizePolicy titlePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    titlePolicy.setHeightForWidth(true);
    titlePolicy.setHorizontalStretch(1);
    m_title->setSizePolicy(titlePolicy);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Metrics::textLineSpacing());
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Metrics::itemGap());
    line->addWidget(m_title, 1, Qt::AlignVCenter);
    if (m_fields.onNewRound) {
        m_newRound = new HeadingGlyph(QStringLiteral("\u21BA"), QStringLiteral("New Round\u2026"),
                                      m_fields.onNewRound, this);
        m_newRound->setObjectName(QStringLiteral("newRoundGlyph"));
        // Stays hidden until hoverChanged() finds the pointer or the keyboard here.
        m_newRound->hide();
        line->addWidget(m_newRound, 0, Qt::AlignVCenter);
        // The glyph shows under the pointer, and while the keyboard is on the heading or on it,
        // so that Tab reaches it.
        connect(qApp, &QApplication::focusChanged, this, [this] { hoverChanged(); });
    }
    // The arrow needs both a source and a callback to open it; the path label below needs only the
    // source.
    if (m_fields.source && m_fields.onOpenSource) {
        m_arrow = HeadingGlyph::openArrow(*m_fields.source, m_fields.onOpenSource, this);
        line->addWidget(m_arrow, 0, Qt::AlignVCenter);
    }
    column->addLayout(line);
    if (m_fields.source) {
        m_path = new QLabel(*m_fields.source, this);
        m_path->setObjectName(QStringLiteral("sourcePath"));
        m_path->setWordWrap(true);
        m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_path->hide();
        paintPath();
        column->addWidget(m_path);
    }
    setAccessibleName(m_fields.title);
    if (m_path) {
        setAccessibleDescription(QStringLiteral("Shows or hides the source path"));
        // Without a source there is nothing to reveal, and a click does nothing.
        connect(this, &QAbstractButton::clicked, this, [this] {
            m_revealed = !m_revealed;
            m_path->setVisible(m_revealed);
        });
    } else {
        setAccessibleRole(QAccessible::Heading);
        // Tab still stops here when it leads to the round glyph.
        if (!m_newRound) setFocusPolicy(Qt::NoFocus);
    }
}

SectionHeading::Action SectionHeading::pickAction() const
{
    // The titles are the outer loop, so Focus Section wins over Focus File whatever order the
    // actions come in. Both texts have to match the actions' titles exactly.
    for (const QString& title : {QStringLiteral("Focus Section"), QStringLiteral("Focus File")}) {
        for (const HeadingAction& action : m_fields.focusActions) {
            if (action.title == title) return action.perform;
        }
    }
    return nullptr;
}

void SectionHeading::setFocusPick(FocusPickTarget::Pick pick)
{
    // The target is made once and kept, so later calls only replace its pick. A heading with no
    // focus action ignores the pick.
    if (!m_pickTarget) {
        const Action action = pickAction();
        if (!action) return;
        m_pickTarget = picksFocus(this, action);
    }
    m_pickTarget->setPick(std::move(pick));
}

// The caller owns the menu. Each entry holds its own copy of its callback and is connected with
// the menu as context, so choosing it does not read the heading's fields.
std::unique_ptr<QMenu> SectionHeading::menu(QWidget* parent) const
{
    auto menu = std::make_unique<QMenu>(parent);
    // Every divider the heading asks for is drawn, even one at the top.
    menu->setSeparatorsCollapsible(false);
    for (const HeadingAction& action : m_fields.focusActions) {
        if (action.divided) menu->addSeparator();
        QObject::connect(menu->addAction(action.title), &QAction::triggered, menu.get(),
                         [perform = action.perform] {
                             if (perform) perform();
                         });
    }
    const bool more = m_fields.onNewRound || m_fields.onAddHere || m_fields.onSquash;
    // Separates the focus actions from what follows only when both are there. With everything
    // present the order is focus actions, divider, New Round, divider, Add Task Here, Squash Done.
    if (!m_fields.focusActions.empty() && more) menu->addSeparator();
    auto add = [&](const QString& title, const Action& perform) {
        QObject::connect(menu->addAction(title), &QAction::triggered, menu.get(), [perform] {
            if (perform) perform();
        });
    };
    if (m_fields.onNewRound) {
        add(QStringLiteral("New Round\u2026"), m_fields.onNewRound);
        if (m_fields.onAddHere || m_fields.onSquash) menu->addSeparator();
    }
    if (m_fields.onAddHere) add(QStringLiteral("Add Task Here"), m_fields.onAddHere);
    if (m_fields.onSquash) add(QStringLiteral("Squash Done"), m_fields.onSquash);
    return menu;
}

void SectionHeading::hoverChanged()
{
    if (!m_newRound) return;
    const QWidget* keyboard = QApplication::focusWidget();
    // The glyph itself counts too; otherwise moving the focus onto it would hide it, and it would
    // lose the focus again.
    const bool held = keyboard && (keyboard == this || keyboard == m_newRound);
    m_newRound->setVisible(hovering() || held);
}

void SectionHeading::paintPath()
{
    if (!m_path) return;
    // The family is the system's fixed font, while the size follows the panel's own typeface.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(Typeface::sized(11).pointSizeF());
    m_path->setFont(font);
    QPalette colours = m_path->palette();
    // The look is read from the heading's palette, not from the label's, which is overwritten
    // here.
    colours.setColor(QPalette::WindowText, Palette::faint(Look::of(palette(), false)));
    m_path->setPalette(colours);
}

void SectionHeading::contextMenuEvent(QContextMenuEvent* event)
{
    PopupMenu::show(menu(), event->globalPos());
    // Accepted so that the parent widget does not get the request as well.
    event->accept();
}

void SectionHeading::changeEvent(QEvent* event)
{
    // The label holds a resolved colour, so a new palette reaches it only by setting the colour
    // again.
    if (event->type() == QEvent::PaletteChange) paintPath();
    Clickable::changeEvent(event);
}

}  // namespace quorlen
