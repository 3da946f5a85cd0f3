/*
 * Builds the advanced settings page: the ignore list, the git switch, the hidden section and the
 * buttons for starting over. Edits of the ignore list are written to the preferences, and their
 * change signal draws the list again, so the page keeps no copy of the entries, only which one is
 * selected. Reading again goes straight to the library, whose signal swaps the button for a
 * progress bar. Resetting the panel first asks in a message box and then runs the callback given
 * to the constructor.
 */
#include "Settings/AdvancedSettings.h"

#include "Model/Library.h"
#include "Model/PreferenceKeys.h"
#include "Settings/CappedList.h"
#include "Settings/HiddenSection.h"
#include "Settings/HiddenTitles.h"
#include "Settings/PlusMinus.h"
#include "Settings/PreferenceBinding.h"
#include "Settings/SelectableRow.h"
#include "Settings/SettingsGroup.h"
#include "Settings/SettingsRow.h"
#include "Settings/SettingsStyle.h"
#include "Settings/SettingsSwitch.h"
#include "Settings/SettingsType.h"
#include "Settings/SurfaceRows.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

QFont monospaced()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(SettingsType::settings(13));
    return font;
}

// One entry of the ignore list: the whole row takes the click that selects it.
class IgnoreRow final : public SelectableRow {
public:
    IgnoreRow(const QString& entry, bool selected, std::function<void()> pick)
        : SelectableRow(entry, selected, std::move(pick))
    {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(6, 3, 6, 3);
        auto* text = new QLabel(entry, this);
        // Entries are typed by the user, so they are shown literally and never read as rich text.
        text->setTextFormat(Qt::PlainText);
        text->setFont(monospaced());
        line->addWidget(text);
        // Only some entries have a note; for the others the row holds just the entry.
        if (const auto note = HiddenTitles::ignoreNote(entry)) {
            auto* aside = new QLabel(*note, this);
            SettingsStyle::setLevel(*aside, SettingsStyle::Level::secondary);
            line->addWidget(aside);
        }
        line->addStretch(1);
    }
};

}  // namespace

AdvancedSettings::AdvancedSettings(Library& library, std::function<void()> resetPanel,
                                   Preferences& preferences, QWidget* parent)
    : SettingsForm(SettingsTab::advanced, parent),
      m_library(library),
      m_resetPanel(std::move(resetPanel)),
      m_preferences(preferences)
{
    // The order of these calls is the order of the sections on the page.
    addIgnores();
    addGit();
    addWidget(new HiddenSection(m_library, this));
    addStartOver();
}

void AdvancedSettings::addIgnores()
{
    SettingsGroup* group = addGroup(u"Ignored in every folder"_s,
                                    u"Folders and files Quorlen never reads in any watched folder, "
                                    u"or anything inside them."_s);
    m_ignores = new CappedList(160);
    m_ignores->setObjectName(u"globalIgnores"_s);
    group->addRow(m_ignores);
    m_field = new QLineEdit;
    m_field->setObjectName(u"newIgnore"_s);
    m_field->setPlaceholderText(u"Folder name or pattern"_s);
    m_field->setAccessibleName(u"Folder name or pattern"_s);
    m_field->setFont(monospaced());
    // Lets eventFilter() see Escape before the field does.
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::returnPressed, this, &AdvancedSettings::commitIgnore);
    group->addRow(m_field);
    // The field stays hidden until the plus button opens it; Return or Escape hides it again.
    m_field->hide();
    m_plusMinus = new PlusMinus([this] { openField(); }, [this] { removeIgnore(); });
    // Nothing is selected at first. select() and removeIgnore() keep this in step with
    // m_selection.
    m_plusMinus->setCanRemove(false);
    auto* footer = new QWidget;
    auto* line = new QHBoxLayout(footer);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(m_plusMinus);
    line->addStretch(1);
    group->layout()->addWidget(footer);
    // Covers changes made here as well as elsewhere, which is why commitIgnore() does not redraw
    // the list itself. The call below fills it for the first time.
    connect(&m_preferences, &Preferences::globalIgnoresChanged, this,
            &AdvancedSettings::showIgnores);
    showIgnores();
}

// Rebuilds every row from the preferences. The selection is kept as the entry's text, not as a row
// or an index, so it survives the rebuild and a change of order.
void AdvancedSettings::showIgnores()
{
    m_ignores->clearRows();
    for (const QString& entry : m_preferences.globalIgnores())
        m_ignores->addRow(
            new IgnoreRow(entry, m_selection == entry, [this, entry] { select(entry); }));
}

void AdvancedSettings::select(const std::optional<QString>& entry)
{
    // Runs inside the callback of the clicked row. Redrawing at once would clear that row while
    // its own click is still being handled, so the redraw is queued.
    m_selection = entry;
    m_plusMinus->setCanRemove(m_selection.has_value());
    // Drawn again after the click that chose it has been handled.
    QMetaObject::invokeMethod(this, &AdvancedSettings::showIgnores, Qt::QueuedConnection);
}

void AdvancedSettings::openField()
{
    // Starts each entry empty and puts the cursor in the field, so typing can begin without
    // another click.
    m_field->clear();
    m_field->show();
    m_field->setFocus(Qt::OtherFocusReason);
}

void AdvancedSettings::closeField()
{
    m_field->hide();
    m_field->clear();
}

void AdvancedSettings::commitIgnore()
{
    // Read before closeField(), which clears the field.
    const QString typed = m_field->text();
    closeField();
    // When withIgnore() returns nothing, the preferences are left alone and the typed text is
    // dropped.
    if (const auto added = HiddenTitles::withIgnore(m_preferences.globalIgnores(), typed))
        m_preferences.setGlobalIgnores(*added);
}

void AdvancedSettings::removeIgnore()
{
    if (!m_selection) return;
    // Copied out because the selection is reset before the list is written. The change signal can
    // redraw during that write, and by then nothing may count as selected.
    const QString removed = *m_selection;
    m_selection.reset();
    m_plusMinus->setCanRemove(false);
    m_preferences.setGlobalIgnores(
        HiddenTitles::withoutIgnore(m_preferences.globalIgnores(), removed));
    // Draws the list without waiting for a change signal. This can happen at once, unlike in
    // select(), because the click came from the minus button and not from a row that is about to
    // be cleared.
    showIgnores();
}

bool AdvancedSettings::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is tested before the cast, which is valid only for key events.
    if (watched == m_field && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        closeField();
        // Escape ends here, so it closes the field and does not travel on to the window around it.
        return true;
    }
    return SettingsForm::eventFilter(watched, event);
}

void AdvancedSettings::addGit()
{
    SettingsGroup* group = addGroup(u"Git"_s, u"Whether git's own ignore files count."_s);
    auto* honour = group->add(new SettingsSwitch(u"Honour .gitignore"_s));
    // Ties the switch to its preference, so this page needs no handler of its own for it.
    PreferenceBinding::bind(*honour, m_preferences, PreferenceKeys::honourGitignore);
}

void AdvancedSettings::addStartOver()
{
    SettingsGroup* group = addGroup(
        u"Start over"_s,
        u"Reading everything again, or resetting the panel, when something looks wrong."_s);
    m_readAgain = new QPushButton(u"Read Again"_s);
    m_readAgain->setObjectName(u"readAgain"_s);
    m_reading = new QProgressBar;
    m_reading->setObjectName(u"reading"_s);
    // An equal minimum and maximum makes the bar a busy indicator, as no measure of progress is
    // used here.
    m_reading->setRange(0, 0);
    m_reading->setTextVisible(false);
    m_reading->setFixedWidth(int(SettingsType::settings(60)));
    m_reading->setAccessibleName(u"Reading every folder"_s);
    auto* read = new SettingsRow(u"Read every folder again"_s, u"Your settings and history stay."_s,
                                 m_readAgain);
    read->addControl(m_reading);
    group->addRow(read);
    // Shows either the button or the bar, never both, so a second reading cannot be started from
    // here while one runs.
    auto showReading = [this] {
        m_readAgain->setVisible(!m_library.rebuilding());
        m_reading->setVisible(m_library.rebuilding());
    };
    // The signal reports only later changes, and a rebuild may already be running when the page is
    // built.
    showReading();
    connect(&m_library, &Library::rebuildingChanged, this, showReading);
    // Starts without asking, whereas the reset below goes through a confirmation.
    connect(m_readAgain, &QPushButton::clicked, &m_library, &Library::rebuild);

    auto* reset = new QPushButton(u"Reset…"_s);
    reset->setObjectName(u"reset"_s);
    connect(reset, &QPushButton::clicked, this, &AdvancedSettings::confirmReset);
    group->addRow(new SettingsRow(u"Reset the panel"_s,
                                  u"As on first launch. Folders and settings stay."_s, reset));
}

void AdvancedSettings::confirmReset()
{
    // While m_confirmation is set, another press opens no second box.
    if (m_confirmation) return;
    auto* box = new QMessageBox(QMessageBox::Warning, u"Reset the panel?"_s, u"Reset the panel?"_s,
                                QMessageBox::NoButton, this);
    box->setObjectName(u"resetConfirmation"_s);
    box->setInformativeText(
        u"Clears each tab's scope, the open tab, the daily focus prompts, focus offers, open "
        u"focus cards, and the panel's side and width.\nYour folders, editor settings and other "
        u"settings stay, and so does the index."_s);
    QPushButton* confirm = box->addButton(u"Reset Panel"_s, QMessageBox::DestructiveRole);
    confirm->setObjectName(u"resetPanel"_s);
    QPushButton* cancel = box->addButton(u"Cancel"_s, QMessageBox::RejectRole);
    // As the box's only button with the reject role, this is also what Escape presses.
    cancel->setObjectName(u"cancel"_s);
    // Return cancels too, so the reset takes a deliberate choice of the other button.
    box->setDefaultButton(cancel);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::buttonClicked, this, [this, confirm](QAbstractButton* pressed) {
        // The box reports every button here, so the pressed one is compared; Cancel just closes
        // the box. An empty callback is allowed and does nothing.
        if (pressed == confirm && m_resetPanel) m_resetPanel();
    });
    m_confirmation = box;
    // Window-modal and answered through its signal: nothing waits for it.
    box->open();
}

}  // namespace quorlen
