/*
 * Builds a watched folder's row as one large button out of child labels and marks, and paints only
 * what lies behind them. Most children let the mouse through, so that hovering and clicking belong
 * to the row; the badge and the warning dot are left out of that. The row keeps its own copy of
 * the folder and doesn't follow later changes, so a changed folder needs a new row.
 */
#include "Settings/FolderRow.h"

#include "Panel/ChromeLook.h"
#include "Settings/DisplayPath.h"
#include "Settings/FolderGlyph.h"
#include "Settings/FolderStatus.h"
#include "Settings/SettingsType.h"
#include "Settings/StatusDot.h"
#include "Settings/SymbolMark.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Makes one line of the row. Plain text keeps a folder name that looks like markup as it is
// written.
QLabel* line(const QString& text, QFont font, Palette::Name colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    // The text's own width is ignored, so a long path is clipped instead of widening the row.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, chromeColor(*label, colour));
    label->setPalette(colours);
    return label;
}

}  // namespace

FolderRow::FolderRow(const Library::Root& root, const QString& name, std::function<void()> open,
                     QWidget* parent)
    : QAbstractButton(parent), m_root(root)
{
    setObjectName(u"folderRow"_s);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(u"Open "_s + name + u"'s projects and ignored paths"_s);
    const QString path = DisplayPath::of(root.info.url);
    setAccessibleName(name);
    setAccessibleDescription(path);
    // The button's signal covers the keyboard too: Space on the focused row opens the page like a
    // click.
    connect(this, &QAbstractButton::clicked, this, [open = std::move(open)] { open(); });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);
    auto* glyph = new FolderGlyph(root.info.followedFrom.has_value(), this);
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(glyph, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(line(name, font(), Palette::Name::text, this));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(SettingsType::settings(11));
    auto* shown = line(path, mono, Palette::Name::dim, this);
    shown->setObjectName(u"folderRowPath"_s);
    column->addWidget(shown);
    // There is a value only when something is wrong, so a healthy folder gets no dot.
    if (const auto problems = FolderStatus::problems(root)) {
        auto* dot = new StatusDot(StatusDot::Kind::warn, u"Needs a look"_s, *problems, this);
        dot->setObjectName(u"needsALook"_s);
        column->addWidget(dot, 0, Qt::AlignLeft);
    }
    row->addLayout(column, 1);
    if (root.info.hasConfig) {
        QFont badgeFont = mono;
        auto* badge = line(u".quorlen.toml"_s, badgeFont, Palette::Name::sage, this);
        badge->setObjectName(u"configBadge"_s);
        // Unlike the name and the path, the badge keeps the width of its text.
        badge->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        badge->setToolTip(u"This folder has a settings file"_s);
        // Turned back on for the tooltip, which a widget that lets the mouse through never shows.
        // A plain label ignores presses, so they still reach the row.
        badge->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        row->addWidget(badge);
    }
    auto* chevron = new SymbolMark(u"chevron.right"_s, 12, Palette::Name::dim, this);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(chevron);
}

QSize FolderRow::sizeHint() const
{
    return layout()->sizeHint();
}

void FolderRow::paintEvent(QPaintEvent*)
{
    // Only the hover fill and the focus frame are drawn here; the children paint themselves on
    // top.
    QPainter painter(this);
    if (isDown() || underMouse())
        painter.fillRect(rect(), chromeColor(*this, Palette::Name::overlay));
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

}  // namespace quorlen
