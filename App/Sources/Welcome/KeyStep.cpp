/*
 * Builds the page that sets the panel's shortcut, the menu bar icon, the Dock switch and the login
 * switch. The controls write straight to Preferences or HotKeys, and change signals from those two
 * refresh the page, so it holds no values of its own that would need saving at the end. The
 * constructor lays out the card from top to bottom and leaves the first showIcon() to the end,
 * when the buttons it works on exist. The flow and the preferences are held by reference and must
 * outlive the page.
 */
#include "Welcome/KeyStep.h"

#include "Clipboard/HotKeys.h"
#include "Clipboard/ShortcutRecorder.h"
#include "Model/PreferenceKeys.h"
#include "Model/Preferences.h"
#include "Panel/ChromeLook.h"
#include "Settings/PreferenceBinding.h"
#include "Settings/SettingsSwitch.h"
#include "Welcome/WelcomeFlow.h"
#include "Welcome/WelcomeLabel.h"
#include "Welcome/WelcomePanel.h"
#include "Welcome/WelcomeParts.h"
#include "Welcome/WelcomeType.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

using Icon = Preferences::MenuBarIcon;

// The position in this table is also the button's id in m_icons: the constructor numbers the
// buttons from 0 in this order, and showIcon() looks them up by the same index. A click on id 1
// therefore stores Icon::colour.
const std::pair<QString, Icon> icons[] = {
    {u"Monochrome"_s, Icon::monochrome}, {u"Colour"_s, Icon::colour}, {u"Hidden"_s, Icon::hidden}};

// switchRow() returns the switch and hands back the row around it through the last argument. The
// row goes into the card's column, while the caller gets the switch to connect.
SettingsSwitch* toggle(const QString& title, WelcomePanel& card)
{
    QWidget* row = nullptr;
    SettingsSwitch* made = WelcomeParts::switchRow(title, std::nullopt, &card, &row);
    card.column().addWidget(row);
    return made;
}

}  // namespace

KeyStep::KeyStep(WelcomeFlow& flow, Preferences& preferences, std::function<void()> finish,
                 QWidget* parent)
    : QWidget(parent), m_preferences(preferences), m_icons(new QButtonGroup(this))
{
    setObjectName(u"keyStep"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(WelcomeParts::title(
        u"Keep it a key away"_s,
        u"A shortcut opens the panel from anywhere. ␣⌘ in the menu bar always works too."_s, this));

    auto* card = new WelcomePanel(WelcomePanel::Kind::card, this);
    addShortcutRow(*card);
    auto* iconRow = new QHBoxLayout;
    iconRow->addWidget(
        new WelcomeLabel(u"Menu bar icon"_s, {14, QFont::Normal, Palette::Name::text}, card));
    iconRow->addStretch(1);
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    m_icons->setExclusive(true);
    int id = 0;
    for (const auto& [title, icon] : icons) {
        auto* segment = new QPushButton(title, card);
        segment->setCheckable(true);
        // Keeps a focused segment from taking over Return from the Open button in a dialog.
        segment->setAutoDefault(false);
        segment->setAccessibleName(u"Menu bar icon: "_s + title);
        m_icons->addButton(segment, id++);
        segments->addWidget(segment);
    }
    // idClicked comes from clicks and not from setChecked(), so showIcon() can set the buttons
    // without writing the preference back.
    connect(m_icons, &QButtonGroup::idClicked, this,
            [this](int chosen) { m_preferences.setMenuBarIcon(icons[chosen].second); });
    iconRow->addLayout(segments);
    card->column().addLayout(iconRow);

    SettingsSwitch* dock = toggle(u"Show in Dock and app switcher"_s, *card);
    PreferenceBinding::bind(*dock, preferences, PreferenceKeys::showInDock);

    SettingsSwitch* login = toggle(u"Open at login"_s, *card);
    // Must come before setChecked(), which a button that is not checkable ignores.
    login->setCheckable(true);
    login->setChecked(preferences.launchAtLogin());
    // Follows changes made elsewhere. Setting the switch from code emits no clicked(), so this
    // does not run the handler below.
    connect(&preferences, &Preferences::launchAtLoginChanged, login,
            [login, &preferences] { login->setChecked(preferences.launchAtLogin()); });
    // The switch ends up showing what the system did, also when it refused.
    connect(login, &QAbstractButton::clicked, this, [this, login](bool on) {
        m_preferences.setLaunchAtLogin(on);
        login->setChecked(m_preferences.launchAtLogin());
    });
    column->addWidget(card);

    QHBoxLayout* buttons = WelcomeParts::buttons(*column);
    QPushButton* back = WelcomeParts::button(*buttons, u"Back"_s, u"Back to the count"_s, this);
    connect(back, &QPushButton::clicked, this, [&flow] { flow.setStep(WelcomeFlow::Step::count); });
    m_open = WelcomeParts::button(*buttons, u"Open Quorlen"_s,
                                  u"Close the welcome and open the panel (Return)"_s, this);
    m_open->setDefault(true);
    // The callback is copied into the handler, so it outlives the constructor's argument; an empty
    // one makes the click do nothing.
    connect(m_open, &QPushButton::clicked, this, [finish] {
        if (finish) finish();
    });

    // Whether Hidden is offered depends on hasOtherWayIn() as well as on the icon, so Dock and
    // shortcut changes also lead to showIcon().
    connect(&preferences, &Preferences::menuBarIconChanged, this, &KeyStep::showIcon);
    connect(&preferences, &Preferences::showInDockChanged, this, &KeyStep::showIcon);
    connect(&HotKeys::shared(), &HotKeys::shortcutsChanged, this, &KeyStep::showIcon);
    showIcon();
}

// Puts two ways to set the same shortcut in one row: a button that takes the offered one in a
// single click, and a recorder for a shortcut of the user's own. Both work on
// HotKeyAction::panel().
void KeyStep::addShortcutRow(WelcomePanel& card)
{
    const Shortcut offered = Shortcut::controlOptionSpace();
    auto* row = new QHBoxLayout;
    row->addWidget(
        new WelcomeLabel(u"Show the panel"_s, {14, QFont::Normal, Palette::Name::text}, &card));
    row->addStretch(1);
    m_useOffered = new QPushButton(u"Use "_s + offered.display(), &card);
    m_useOffered->setObjectName(u"useOfferedShortcut"_s);
    m_useOffered->setFlat(true);
    m_useOffered->setAutoDefault(false);
    m_useOffered->setMinimumHeight(24);
    m_useOffered->setToolTip(u"Open the panel with "_s + offered.display());
    QFont semibold = m_useOffered->font();
    semibold.setPointSizeF(WelcomeType::text(13));
    semibold.setWeight(QFont::DemiBold);
    m_useOffered->setFont(semibold);
    QPalette colours = m_useOffered->palette();
    colours.setColor(QPalette::ButtonText, chromeColor(*m_useOffered, Palette::Name::sage));
    m_useOffered->setPalette(colours);
    row->addWidget(m_useOffered);
    connect(m_useOffered, &QPushButton::clicked, this,
            [offered] { HotKeys::shared().set(offered, HotKeyAction::panel()); });
    auto* recorder = new ShortcutRecorder(HotKeyAction::panel(), &card);
    recorder->setTitle(u"Show the panel"_s);
    row->addWidget(recorder);
    card.column().addLayout(row);
    // The offer goes away as soon as the panel has some shortcut, not just the offered one, and
    // comes back when the shortcut is cleared. It runs once here for the starting state, then on
    // each shortcut change.
    auto showOffer = [this] {
        m_useOffered->setHidden(HotKeys::shared().shortcut(HotKeyAction::panel()).has_value());
    };
    showOffer();
    connect(&HotKeys::shared(), &HotKeys::shortcutsChanged, m_useOffered, showOffer);
}

// Leaves out a button that showIcon() has hidden, so Hidden is listed only while it can be picked.
QStringList KeyStep::iconChoices() const
{
    QStringList shown;
    for (QAbstractButton* button : m_icons->buttons())
        if (!button->isHidden()) shown << button->text();
    return shown;
}

// Brings the three buttons in line with the preferences. The loop bound has to match the number of
// entries in the icons table.
void KeyStep::showIcon()
{
    const Icon now = m_preferences.menuBarIcon();
    for (int i = 0; i < 3; ++i) {
        QAbstractButton* button = m_icons->button(i);
        // In an exclusive group, unchecking the checked button has no effect; checking another one
        // releases it. Going from Monochrome to Colour, the first pass changes nothing and the
        // second moves the mark.
        button->setChecked(icons[i].second == now);
        // Hidden is offered while there is another way into the app. It also stays while it is the
        // current choice, so that the group still shows what is set: with no other way in and the
        // icon hidden, the condition gives setHidden(false).
        if (icons[i].second == Icon::hidden)
            button->setHidden(!(m_preferences.hasOtherWayIn() || now == Icon::hidden));
    }
}

}  // namespace quorlen
