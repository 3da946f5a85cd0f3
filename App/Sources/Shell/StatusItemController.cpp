/*
 * Keeps the tray item's picture, tooltip and visibility in step with a few stored settings. The
 * setters store a value and call update(), which derives the whole look again. Whether the dot
 * shows is decided in one place, which the picture, the tooltip and the menu share. The menu is
 * instead built when it opens.
 */
#include "Shell/StatusItemController.h"

#include "Panel/StatusItemText.h"
#include "Panel/Tone.h"
#include "Shell/MenuBarMark.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

using namespace Qt::StringLiterals;

namespace quorlen {

// `menu` is kept by reference and must outlive this object; `panelClick` is called without a
// check, so it must not be empty.
StatusItemController::StatusItemController(const AppMenu& menu, std::function<void()> panelClick,
                                           QObject* parent)
    : QObject(parent),
      m_menu(menu),
      m_panelClick(std::move(panelClick)),
      m_item(std::make_unique<QSystemTrayIcon>()),
      m_contextMenu(std::make_unique<QMenu>())
{
    m_item->setIcon(QIcon(MenuBarMark::image(false, false, false, false)));
    // The menu is made afresh each time it opens, so its #p0 items and Quiet are current.
    connect(m_contextMenu.get(), &QMenu::aboutToShow, this, [this] {
        m_contextMenu->clear();
        auto fresh = this->menu();
        for (QAction* action : fresh->actions()) {
            // `fresh` is destroyed when this handler ends, along with the actions it still owns;
            // the new parent keeps them until the next clear().
            action->setParent(m_contextMenu.get());
            m_contextMenu->addAction(action);
        }
    });
    m_item->setContextMenu(m_contextMenu.get());
    connect(m_item.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger) m_panelClick();
            });
    update();
}

StatusItemController::~StatusItemController()
{
    m_item->hide();
    // The menu is declared after the item and so destroyed first; detaching it leaves the item no
    // dangling pointer.
    m_item->setContextMenu(nullptr);
}

void StatusItemController::setP0(const StatusItemText::P0s& p0)
{
    if (p0 == m_p0) return;
    m_p0 = p0;
    update();
}

void StatusItemController::setQuiet(bool quiet)
{
    m_quiet = quiet;
    update();
}

void StatusItemController::setDotAllowed(bool allowed)
{
    m_dotAllowed = allowed;
    update();
}

void StatusItemController::setLook(Preferences::MenuBarIcon look)
{
    m_look = look;
    update();
}

void StatusItemController::setAppMode(bool on)
{
    m_appMode = on;
    update();
}

bool StatusItemController::showsDot() const
{
    return StatusItemText::showsDot(m_p0, m_dotAllowed, m_quiet);
}

QString StatusItemController::toolTip() const
{
    return StatusItemText::toolTip(m_p0, showsDot());
}

// Tells only of the chosen look: without a tray host this can be true while the item stays hidden.
bool StatusItemController::visible() const
{
    return m_look != Preferences::MenuBarIcon::hidden;
}

std::unique_ptr<QMenu> StatusItemController::menu() const
{
    QObject holder;
    std::vector<QAction*> items;
    // Without the dot, `p0Items` isn't even asked and the list stays empty.
    if (showsDot()) items = p0Items(&holder);
    return m_menu.make({}, items);
}

void StatusItemController::update()
{
    const bool dark = Look::of(QApplication::palette(), false).dark;
    m_item->setIcon(QIcon(
        MenuBarMark::image(showsDot(), m_look == Preferences::MenuBarIcon::colour, dark, false)));
    m_item->setToolTip(toolTip());
    // No tray host: the item stays hidden and the panel is reached in the other ways.
    m_item->setVisible(visible() && QSystemTrayIcon::isSystemTrayAvailable());
}

}  // namespace quorlen
