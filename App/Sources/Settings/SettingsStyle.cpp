/*
 * Gives a widget tree one font, one palette and a minimum control height, and applies them again
 * on show and when the application's palette changes. The style object is a child of the root it
 * styles and is found through a dynamic property on that root, so apply() can return an existing
 * one and of() can climb the parents to it. Text levels are stored as a property on the widgets
 * themselves; restyle() reads them back and recolours them from the current look.
 */
#include "Settings/SettingsStyle.h"

#include "Panel/Palette.h"
#include "Settings/SettingsType.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVariant>
#include <QWidget>

namespace quorlen {

namespace {

// Holds the int value of a Level. A widget without this property was given no level, and restyle()
// leaves its text colour to inheritance.
constexpr char levelProperty[] = "settingsTextLevel";
constexpr char styleProperty[] = "settingsStyle";

// The appearance comes from the application's palette: the tree's own palette carries the
// colours this style set, which must not decide the next look.
Look currentLook()
{
    return Look::of(QApplication::palette(), false);
}

QColor levelColour(SettingsStyle::Level level, Look look)
{
    switch (level) {
        case SettingsStyle::Level::primary:
            return Palette::text(look);
        case SettingsStyle::Level::secondary:
            return Palette::dim(look);
        case SettingsStyle::Level::tertiary:
            return Palette::edge(look);
    }
    // Reached only for a number outside the enum, since level() casts whatever int is stored.
    return Palette::text(look);
}

// Labels paint with WindowText and fields with Text, so both roles get the colour; the widget's
// other roles stay as they were.
void colourText(QWidget& widget, SettingsStyle::Level level, Look look)
{
    QPalette colours = widget.palette();
    const QColor colour = levelColour(level, look);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
        colours.setColor(role, colour);
    widget.setPalette(colours);
}

// A field of its own: not the editor inside a picker or a number box, nor a field drawn on a
// box of the window's (the search field).
bool isFramedField(const QWidget& widget)
{
    const auto* field = qobject_cast<const QLineEdit*>(&widget);
    if (!field || !field->hasFrame()) return false;
    const QWidget* parent = widget.parentWidget();
    return !parent || (!parent->inherits("QComboBox") && !parent->inherits("QAbstractSpinBox"));
}

bool isLargeControl(const QWidget& widget)
{
    return qobject_cast<const QPushButton*>(&widget) || qobject_cast<const QComboBox*>(&widget) ||
           qobject_cast<const QAbstractSpinBox*>(&widget) || isFramedField(widget);
}

}  // namespace

SettingsStyle::SettingsStyle(QWidget& root) : QObject(&root), m_root(root)
{
    m_root.setProperty(styleProperty, QVariant::fromValue<QObject*>(this));
    m_root.installEventFilter(this);
    m_root.setFont(bodyFont());
    restyle();
}

SettingsStyle* SettingsStyle::apply(QWidget& root)
{
    if (auto* existing =
            qobject_cast<SettingsStyle*>(root.property(styleProperty).value<QObject*>()))
        return existing;
    return new SettingsStyle(root);
}

SettingsStyle* SettingsStyle::of(const QWidget& widget)
{
    for (const QWidget* each = &widget; each; each = each->parentWidget())
        if (auto* style =
                qobject_cast<SettingsStyle*>(each->property(styleProperty).value<QObject*>()))
            return style;
    return nullptr;
}

void SettingsStyle::setLevel(QWidget& widget, Level level)
{
    // The stored level outlasts this one colouring: restyle() reads it after a palette change.
    widget.setProperty(levelProperty, int(level));
    colourText(widget, level, currentLook());
}

SettingsStyle::Level SettingsStyle::level(const QWidget& widget)
{
    const QVariant stored = widget.property(levelProperty);
    return stored.isValid() ? Level(stored.toInt()) : Level::primary;
}

int SettingsStyle::controlHeight()
{
    // settings() has already rounded, so the cast drops nothing: at a base of 15, 28 × 15 ÷ 13 =
    // 32.3 gives 32.
    return int(SettingsType::settings(28));
}

QFont SettingsStyle::bodyFont()
{
    QFont font = QApplication::font();
    font.setPointSizeF(SettingsType::settings(14));
    return font;
}

void SettingsStyle::restyle()
{
    // The changes below send events through the tree; a call arriving from one of them must not
    // start a second pass.
    if (m_restyling) return;
    m_restyling = true;
    const Look look = currentLook();
    QPalette colours = m_root.palette();
    colours.setColor(QPalette::Window, Palette::base(look));
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        colours.setColor(role, Palette::text(look));
    // Fields and buttons sit on the surface colour, so their text reads in either look.
    for (const QPalette::ColorRole role :
         {QPalette::Base, QPalette::Button, QPalette::AlternateBase})
        colours.setColor(role, Palette::surface(look));
    colours.setColor(QPalette::PlaceholderText, Palette::faint(look));
    colours.setColor(QPalette::Highlight, Palette::sage(look));
    colours.setColor(QPalette::HighlightedText, QColor(Qt::white));
    colours.setColor(QPalette::Link, Palette::sage(look));
    colours.setColor(QPalette::LinkVisited, Palette::sage(look));
    // Children inherit these colours except in roles they set themselves, which is why levelled
    // text is coloured widget by widget below.
    m_root.setPalette(colours);

    const int height = controlHeight();
    for (QWidget* each : m_root.findChildren<QWidget*>()) {
        if (each->property(levelProperty).isValid()) colourText(*each, level(*each), look);
        // The minimum is raised, never lowered: a control with a minimum of 40 keeps it when the
        // height is 28.
        if (isLargeControl(*each) && each->minimumHeight() < height) each->setMinimumHeight(height);
        if (auto* scroll = qobject_cast<QScrollArea*>(each)) {
            // QScrollArea::setWidget() turns on background filling for its content, so each pass
            // turns it off again for content set since the last one.
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->viewport()->setAutoFillBackground(false);
            if (QWidget* inside = scroll->widget()) inside->setAutoFillBackground(false);
        }
    }
    m_restyling = false;
}

bool SettingsStyle::eventFilter(QObject* watched, QEvent* event)
{
    // A tree inside a window is not told of a new application palette once its palette is its
    // own; its window is.
    if (watched == m_window && watched != &m_root &&
        event->type() == QEvent::ApplicationPaletteChange)
        restyle();
    if (watched == &m_root) {
        switch (event->type()) {
            case QEvent::Show:
                // The tree may have moved to another window since it was last shown, so the filter
                // moves with it. The filter on the root itself stays, as it reports the next Show.
                if (m_window != m_root.window()) {
                    if (m_window && m_window != &m_root) m_window->removeEventFilter(this);
                    m_window = m_root.window();
                    if (m_window != &m_root) m_window->installEventFilter(this);
                }
                restyle();
                break;
            case QEvent::ApplicationPaletteChange:
                restyle();
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quorlen
