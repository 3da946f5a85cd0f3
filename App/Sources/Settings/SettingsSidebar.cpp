/*
 * Builds the settings window's side column and ties its search field to the nav's query in both
 * directions. Typing goes out through textEdited to setQuery(), and the changed signal writes the
 * nav's query back into the field when the two differ. Escape is caught by an event filter, which
 * clears the query in the nav rather than the field. The pane rows get the same nav and are kept
 * in m_rows in display order.
 */
#include "Settings/SettingsSidebar.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Settings/KeyText.h"
#include "Settings/PaneRow.h"
#include "Settings/SettingsLayout.h"
#include "Settings/SettingsNav.h"
#include "Settings/SettingsStyle.h"
#include "Settings/SettingsType.h"
#include "Welcome/CloseLight.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Scales a size and drops the fraction: a scaled 12.7 gives 12.
int at13(double points)
{
    return int(SettingsType::settings(points));
}

// The rounded box behind the search field.
class SearchBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(chromeColor(*this, Palette::Name::overlay));
        const double radius = SettingsType::settings(8);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
};

}  // namespace

SettingsSidebar::SettingsSidebar(SettingsNav& nav, QWidget* parent)
    : QWidget(parent), m_nav(nav), m_search(new QLineEdit)
{
    setFixedWidth(int(SettingsLayout{SettingsType::base()}.sidebarWidth()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(at13(10), at13(4), at13(10), at13(10));
    column->setSpacing(Metrics::scaled(1));

    auto* close = new CloseLight(KeyText::withKey(u"Close"_s, u"W"_s), this);
    column->addWidget(close, 0, Qt::AlignLeft);
    column->addSpacing(at13(4));

    auto* box = new SearchBox(this);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(at13(8), at13(6), at13(8), at13(6));
    line->setSpacing(at13(6));
    auto* glass = new QLabel(u"⌕"_s, box);
    glass->setAccessibleName(QString());
    line->addWidget(glass);
    m_search->setParent(box);
    m_search->setPlaceholderText(u"Search"_s);
    m_search->setAccessibleName(u"Search settings"_s);
    m_search->setFrame(false);
    // The field is drawn on the box, not on a fill of its own.
    QPalette fieldColours = m_search->palette();
    fieldColours.setColor(QPalette::Base, Qt::transparent);
    m_search->setPalette(fieldColours);
    // Without this macOS could draw its focus ring round the field itself, inside the box.
    m_search->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Lets eventFilter() see Escape before the field does.
    m_search->installEventFilter(this);
    line->addWidget(m_search, 1);
    column->addWidget(box);
    column->addSpacing(at13(10));

    for (const SettingsTab tab : SettingsTabs::shown()) {
        // The Advanced row is made after the loop, below the divider, so it is skipped here and
        // ends up last in m_rows.
        if (tab == SettingsTab::advanced) continue;
        auto* row = new PaneRow(tab, m_nav, this);
        m_rows.push_back(row);
        column->addWidget(row);
    }
    column->addStretch(1);
    // The stretch can shrink to nothing in a short window; this spacing keeps a gap above the
    // divider.
    column->addSpacing(at13(16));
    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setObjectName(u"divider"_s);
    divider->setAutoFillBackground(true);
    QPalette lineColour = divider->palette();
    lineColour.setColor(QPalette::Window, chromeColor(*this, Palette::Name::edge));
    divider->setPalette(lineColour);
    auto* inset = new QHBoxLayout;
    inset->setContentsMargins(at13(6), 0, at13(6), 0);
    inset->addWidget(divider);
    column->addLayout(inset);
    column->addSpacing(at13(6));
    auto* advanced = new PaneRow(SettingsTab::advanced, m_nav, this);
    m_rows.push_back(advanced);
    column->addWidget(advanced);

    SettingsStyle::apply(*this);

    // textEdited fires for the user's edits only, not for setText(), so writing the query back
    // does not loop.
    connect(m_search, &QLineEdit::textEdited, &m_nav, &SettingsNav::setQuery);
    connect(&m_nav, &SettingsNav::changed, this, [this] {
        // setText() moves the cursor to the end, so it is skipped while the field already holds
        // the query.
        if (m_search->text() != m_nav.query()) m_search->setText(m_nav.query());
    });
}

void SettingsSidebar::focusSearch()
{
    m_search->setFocus(Qt::ShortcutFocusReason);
    // Selecting the old text lets the next typed character replace it.
    m_search->selectAll();
}

bool SettingsSidebar::eventFilter(QObject* watched, QEvent* event)
{
    // Escape in the field ends the search and is not passed on.
    if (watched == m_search && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        m_nav.setQuery(QString());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SettingsSidebar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), chromeColor(*this, Palette::Name::base));
    // Drawn after the fill, or the base colour would cover it. At width 220 the line is the pixel
    // column x = 219.
    painter.fillRect(QRect(width() - 1, 0, 1, height()), chromeColor(*this, Palette::Name::edge));
}

}  // namespace quorlen
