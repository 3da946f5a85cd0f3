/*
 * Builds the pane's three groups once, then keeps their controls and the stored preferences in
 * step. A control's signal writes to Preferences, and the change signals that come back refresh
 * the notes, buttons and fields that depend on the value. Refreshing a control must not look like
 * a user's edit, so the handlers here block its signals or listen to ones that only a user's
 * action sends. Which options are unfolded lives in m_open alone and is not stored. The maps keyed
 * by transform are filled while the rows are built, and must be complete before a fold is toggled.
 */
#include "Settings/ClipboardSettings.h"

#include "Clipboard/HotKeys.h"
#include "Clipboard/LinkCleaner.h"
#include "Clipboard/ShortcutRecorder.h"
#include "Model/Library.h"
#include "Model/PreferenceKeys.h"
#include "Model/Preferences.h"
#include "Settings/ClipboardPaneFields.h"
#include "Settings/InfoButton.h"
#include "Settings/PreferenceBinding.h"
#include "Settings/SettingsGroup.h"
#include "Settings/SettingsRow.h"
#include "Settings/SettingsStyle.h"
#include "Settings/SettingsSwitch.h"
#include "Settings/SettingsType.h"
#include "Settings/SymbolMark.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace K = PreferenceKeys;
namespace F = ClipboardPaneFields;

namespace {

// The chevron's 24 pixels plus the row's spacing of 8, so that the options start under the chip's
// title.
constexpr int optionIndent = 32;

QFont monospaced()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(SettingsType::settings(13));
    return font;
}

// Without a parent, the label has to go into a layout that sits on a widget, which then owns it;
// addChips relies on this.
QLabel* note(const QString& text, QWidget* parent = nullptr)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    SettingsStyle::setLevel(*label, SettingsStyle::Level::secondary);
    return label;
}

// The chevron of a row with options: pointing right while folded, down while unfolded.
class FoldButton final : public QToolButton {
public:
    explicit FoldButton(QWidget* parent) : QToolButton(parent)
    {
        setAutoRaise(true);
        setFixedSize(24, 24);
        setCheckable(true);
        // The keyboard can reach the chevron, but a click on it does not take the focus away from
        // a field.
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    // The base class is not called, so the chevron is all that is drawn.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // With the origin at the centre, the turn by 90 degrees happens in place: the tip at (2.5,
        // 0) goes to (0, 2.5), which points down because y grows downwards.
        painter.translate(width() / 2.0, height() / 2.0);
        if (isChecked()) painter.rotate(90);
        QPen pen(palette().color(QPalette::PlaceholderText), 1.8);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        const QPointF points[] = {{-2.5, -5}, {2.5, 0}, {-2.5, 5}};
        painter.drawPolyline(points, 3);
    }
};

}  // namespace

// The library, the preferences and the hot keys are kept as references and must outlive the pane.
// The order of the three calls is the order in which the groups are added.
ClipboardSettings::ClipboardSettings(Library& library, Preferences& preferences, HotKeys& hotKeys,
                                     bool alwaysAllowed, QWidget* parent)
    : SettingsForm(SettingsTab::clipboard, parent),
      m_library(library),
      m_preferences(preferences),
      m_hotKeys(hotKeys),
      m_alwaysAllowed(alwaysAllowed)
{
    addCopies();
    addChips();
    addReferences();
}

// Null for a transform without options, and options() does the same; recorder() and shows() use
// at() instead, which throws when the transform has no row.
QToolButton* ClipboardSettings::fold(ClipTransform transform) const
{
    const auto found = m_folds.find(transform);
    return found == m_folds.end() ? nullptr : found->second;
}

QWidget* ClipboardSettings::options(ClipTransform transform) const
{
    const auto found = m_options.find(transform);
    return found == m_options.end() ? nullptr : found->second;
}

void ClipboardSettings::addCopies()
{
    SettingsGroup* group =
        addGroup(u"Copies"_s, u"What the Clipboard tab keeps, and for how long."_s);
    m_keepClosed = group->add(new SettingsSwitch(u"Keep copies while the panel is closed"_s));
    PreferenceBinding::bind(*m_keepClosed, m_preferences, K::keepCopiesClosed);
    m_openSettings = new QPushButton(u"Open System Settings"_s);
    m_openSettings->setToolTip(u"Open Paste from Other Apps in System Settings"_s);
    // In a dialog, an auto-default button can be set off by Return pressed in another field.
    m_openSettings->setAutoDefault(false);
    auto* openRow = new QWidget;
    auto* openLine = new QHBoxLayout(openRow);
    openLine->setContentsMargins(0, 0, 0, 0);
    openLine->addStretch(1);
    openLine->addWidget(m_openSettings);
    group->addRow(openRow);
    // Caption and button depend on the same two values, so they change together. The button's row
    // shows only when the setting is on and the desktop does not already allow every read; with
    // the setting off there is no access to ask for yet.
    auto showNote = [this, openRow] {
        const bool on = m_preferences.keepCopiesClosed();
        m_keepClosed->setCaption(F::keepCopiesNote(on, m_alwaysAllowed));
        openRow->setHidden(!on || m_alwaysAllowed);
    };
    // The change signal only reports later changes, so the first state has to be drawn by hand.
    showNote();
    connect(&m_preferences, &Preferences::keepCopiesClosedChanged, this, showNote);

    auto* images = group->add(new SettingsSwitch(
        u"Keep images"_s, u"Screenshots and Finder files too, up to 20 MB, on this Mac only."_s));
    PreferenceBinding::bind(*images, m_preferences, K::keepImages);

    auto* squash = new QComboBox;
    PreferenceBinding::bind(*squash, m_preferences, K::squashCopies,
                            std::vector<std::pair<QString, ClearFinished>>{
                                {u"After 5 minutes"_s, ClearFinished::fiveMinutes},
                                {u"After 15 minutes"_s, ClearFinished::fifteenMinutes},
                                {u"The next day"_s, ClearFinished::nextDay},
                            });
    auto* squashRow = group->add(new SettingsRow(u"Squash clipboard copies"_s,
                                                 u"Open and unanswered copies stay."_s, squash));
    squashRow->addInfo(
        u"Copies leave the Clipboard tab, counted from when each was copied, your newest one "
        u"too, which stays on the clipboard to paste. An open copy, one with questions still to "
        u"answer, and the newest copy from a session stay. Questions copied for a project, and "
        u"images and files filed under one, always stay."_s);
}

void ClipboardSettings::addChips()
{
    SettingsGroup* group = addGroup(u"Chips"_s, u"The tools on a copy's tile."_s);
    // An options box is added right after its chip's row, so that it unfolds directly beneath it.
    for (const ClipTransform transform : ClipTransforms::allCases()) {
        group->addRow(chipRow(transform));
        if (!F::hasOptions(transform)) continue;
        // Whatever is not unindent gets the Clean Link box. That builder also sets m_linkField and
        // m_restore, so it may run for one transform only; a second run would leave both pointing
        // at the later box.
        QWidget* options =
            transform == ClipTransform::unindent ? unindentOptions() : cleanLinkOptions();
        // Hidden explicitly before it joins the group, so it stays folded when the pane itself is
        // shown. This matches m_open, which starts empty.
        options->setHidden(true);
        // toggleFold looks the box up with at(), so a row with a chevron must have its entry here.
        m_options[transform] = options;
        group->addRow(options);
    }
    auto* footer = new QWidget;
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(12, 0, 12, 0);
    column->addWidget(
        note(u"Off hides the chip only; its shortcut and Services entry still work."_s));
    // Asked once, while the pane is built; chipRow disables the recorders by the same answer.
    if (!m_hotKeys.available())
        column->addWidget(
            note(u"Global shortcuts are unavailable here: they need an X11 "
                 u"desktop. The chips still work in the panel."_s));
    addWidget(footer);
}

// Builds one row from left to right: chevron or blank space, title, shortcut recorder, checkbox.
// The fold button, recorder and checkbox are also entered in their maps, through which the
// accessors and showFold find them.
QWidget* ClipboardSettings::chipRow(ClipTransform transform)
{
    const QString title = ClipTransforms::title(transform);
    auto* row = new QWidget;
    row->setObjectName(u"chip-"_s + ClipTransforms::toRaw(transform));
    row->setToolTip(F::description(transform));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    line->setSpacing(8);
    if (F::hasOptions(transform)) {
        auto* fold = new FoldButton(row);
        fold->setAccessibleName(title + u" options"_s);
        // Must come before showFold below, which finds the button through this map.
        m_folds[transform] = fold;
        // Listens to clicked and not to toggled, because showFold calls setChecked, which sends
        // toggled but not clicked; with toggled, the fold could set itself off again.
        connect(fold, &QToolButton::clicked, this, [this, transform] { toggleFold(transform); });
        line->addWidget(fold);
        showFold(transform);
    } else {
        // Holds the chevron's place, so that every title lines up.
        auto* room = new QWidget(row);
        room->setFixedSize(24, 24);
        line->addWidget(room);
    }
    auto* name = new QLabel(title, row);
    name->setToolTip(F::description(transform));
    line->addWidget(name);
    line->addStretch(1);
    line->addSpacing(8);
    auto* recorder = new ShortcutRecorder(HotKeyAction::clipboard(transform), m_hotKeys, row);
    recorder->setTitle(title);
    recorder->setEnabled(m_hotKeys.available());
    m_recorders[transform] = recorder;
    line->addWidget(recorder);
    auto* shows = new QCheckBox(row);
    shows->setAccessibleName(title);
    shows->setToolTip(F::description(transform));
    m_shows[transform] = shows;
    auto showChecked = [this, shows, transform] {
        // setChecked would send toggled, and the handler below would write the set back to the
        // preferences.
        const QSignalBlocker quiet(shows);
        // The preference holds the hidden transforms, so the box shows the opposite: with only
        // slack in the set, Slack's box is clear and the others are ticked.
        shows->setChecked(!m_preferences.hiddenTransforms().contains(transform));
    };
    showChecked();
    // The checkbox is the context object, so the connection ends with it and the lambda can't run
    // on a deleted box.
    connect(&m_preferences, &Preferences::hiddenTransformsChanged, shows, showChecked);
    connect(shows, &QCheckBox::toggled, this, [this, transform](bool on) {
        // Starts from the set as it is stored now and changes one entry, so the choices made in
        // the other rows survive the write.
        ClipTransformSet hidden = m_preferences.hiddenTransforms();
        if (on)
            hidden.erase(transform);
        else
            hidden.insert(transform);
        m_preferences.setHiddenTransforms(hidden);
    });
    line->addWidget(shows);
    return row;
}

// Both controls are bound straight to their preferences, so nothing is kept in a member and no
// handler is needed here.
QWidget* ClipboardSettings::unindentOptions()
{
    auto* box = new QWidget;
    box->setObjectName(u"options-unindent"_s);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(optionIndent, 0, 0, 0);
    auto* byDefault = new SettingsSwitch(u"On by default"_s,
                                         u"For copies with an indent or stray spaces."_s, box);
    PreferenceBinding::bind(*byDefault, m_preferences, K::unindentByDefault);
    column->addWidget(byDefault);
    auto* mode = new QComboBox;
    PreferenceBinding::bind(*mode, m_preferences, K::unindentMode,
                            std::vector<std::pair<QString, UnindentMode>>{
                                {u"Unindent"_s, UnindentMode::common},
                                {u"Unindent ↳"_s, UnindentMode::ignoringFirstLine},
                                {u"Flush"_s, UnindentMode::flush},
                            });
    auto* starts =
        new SettingsRow(u"Starts at"_s, u"Click the chip to step through the others."_s, mode, box);
    starts->addInfo(
        u"Flush takes every line to the margin. Unindent takes out the indent all "
        u"lines share, and Unindent ↳ the one the lines after the first share. Click "
        u"the chip to step through them."_s);
    column->addWidget(starts);
    return box;
}

// Builds the editor for the link names. The field is filled from the preferences once, here; after
// that the text flows from the field to the preferences, and the button follows the stored list.
QWidget* ClipboardSettings::cleanLinkOptions()
{
    auto* box = new QWidget;
    box->setObjectName(u"options-cleanLink"_s);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(optionIndent, 0, 0, 4);
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    auto* label = new QVBoxLayout;
    label->setSpacing(2);
    label->addWidget(new QLabel(u"Takes out"_s, box));
    label->addWidget(note(u"Names between commas; a * at the end matches the rest."_s, box));
    top->addLayout(label, 1);
    m_restore = new QPushButton(u"Restore Defaults"_s, box);
    m_restore->setAutoDefault(false);
    top->addWidget(m_restore, 0, Qt::AlignTop);
    column->addLayout(top);

    m_linkField = new QPlainTextEdit(box);
    m_linkField->setAccessibleName(u"Tracking in links"_s);
    m_linkField->setPlaceholderText(u"utm_*, fbclid"_s);
    m_linkField->setFont(monospaced());
    // Tab moves on to the next control instead of typing a tab into the list.
    m_linkField->setTabChangesFocus(true);
    // Filled before textChanged is connected, so that opening the pane does not write the list
    // back.
    m_linkField->setPlainText(F::linkDraft(m_preferences.linkParameters()));
    const int line = QFontMetrics(m_linkField->font()).lineSpacing();
    // The frame and the document's margin take up room above and below the text, hence twice. With
    // a line of 16, a frame width of 1 and a margin of 4, this is 10, so the field may be 42 to 74
    // pixels high: two to four lines.
    const int frame =
        2 * (m_linkField->frameWidth() + int(m_linkField->document()->documentMargin()));
    m_linkField->setMinimumHeight(2 * line + frame);
    m_linkField->setMaximumHeight(4 * line + frame);
    column->addWidget(m_linkField);
    connect(m_linkField, &QPlainTextEdit::textChanged, this, &ClipboardSettings::linkDraftChanged);
    // Only the text is replaced here. textChanged then stores the parsed names through
    // linkDraftChanged, and the change signal from the preferences turns the button off.
    connect(m_restore, &QPushButton::clicked, this,
            [this] { m_linkField->setPlainText(F::linkDraft(LinkCleaner::defaults())); });
    auto showRestore = [this] {
        // Compares the stored names, not the text, so extra blanks or commas in the field do not
        // turn the button on.
        m_restore->setEnabled(F::canRestoreDefaults(m_preferences.linkParameters()));
    };
    showRestore();
    connect(&m_preferences, &Preferences::linkParametersChanged, m_restore, showRestore);
    return box;
}

// Runs on every change of the text. The parsed list is not put back into the field, so a comma
// just typed stays there: "utm_*," stores only "utm_*" until another name follows.
void ClipboardSettings::linkDraftChanged()
{
    m_preferences.setLinkParameters(F::linkParameters(m_linkField->toPlainText()));
}

void ClipboardSettings::toggleFold(ClipTransform transform)
{
    // erase returns how many entries it removed: 1 means the options were open and are now closed,
    // 0 means they were closed and have to be entered.
    if (!m_open.erase(transform)) m_open.insert(transform);
    m_options.at(transform)->setVisible(m_open.contains(transform));
    showFold(transform);
}

// Brings the button into line with m_open, which decides. A click has already flipped the checked
// state by itself, so setChecked usually changes nothing then; when the row is built it sets the
// start state.
void ClipboardSettings::showFold(ClipTransform transform)
{
    QToolButton* fold = m_folds.at(transform);
    const bool open = m_open.contains(transform);
    const QString title = ClipTransforms::title(transform);
    fold->setChecked(open);
    fold->setToolTip((open ? u"Hide "_s : u"Show "_s) + title + u"'s options"_s);
    fold->setAccessibleDescription(open ? u"Shown"_s : u"Hidden"_s);
}

void ClipboardSettings::addReferences()
{
    SettingsGroup* group =
        addGroup(u"References"_s, u"Where a copy goes when you save it as a file."_s);
    m_referencesFile = new QLineEdit;
    m_referencesFile->setAccessibleName(u"Save copies to"_s);
    m_referencesFile->setPlaceholderText(u"REFERENCE.md"_s);
    m_referencesFile->setFont(monospaced());
    m_referencesFile->setAlignment(Qt::AlignRight);
    m_referencesFile->setFixedWidth(180);
    m_referencesFile->setText(m_preferences.referencesFile());
    // textEdited is sent for the user's typing but not for setText, so the refresh below can't
    // write the name back.
    connect(m_referencesFile, &QLineEdit::textEdited, &m_preferences,
            &Preferences::setReferencesFile);
    connect(&m_preferences, &Preferences::referencesFileChanged, m_referencesFile, [this] {
        // While the user types, the stored name usually equals the text already; setting it again
        // would throw the cursor to the end.
        if (m_referencesFile->text() != m_preferences.referencesFile())
            m_referencesFile->setText(m_preferences.referencesFile());
    });
    group->addRow(new SettingsRow(u"Save copies to"_s,
                                  u"In each project's top folder. You're asked before it's made."_s,
                                  m_referencesFile));

    m_allCopiesPicker = new QComboBox;
    m_allCopiesPicker->setAccessibleName(u"All copies save to"_s);
    m_allCopiesPath = new QLabel;
    m_allCopiesPath->setFont(monospaced());
    SettingsStyle::setLevel(*m_allCopiesPath, SettingsStyle::Level::secondary);
    auto* control = new QWidget;
    auto* both = new QHBoxLayout(control);
    both->setContentsMargins(0, 0, 0, 0);
    both->addWidget(m_allCopiesPicker);
    both->addWidget(m_allCopiesPath);
    m_allCopies = group->add(new SettingsRow(u"All copies save to"_s,
                                             u"For copies that aren't in a project."_s, control));
    // activated is sent only when the user picks an entry, so refilling the picker in
    // showAllCopies does not change the stored folder.
    connect(m_allCopiesPicker, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_allCopiesPicker->itemData(index);
        // "Ask" is added without data, so its null id becomes no folder; the other entries carry a
        // root's id.
        const std::optional<QString> chosen =
            id.isNull() ? std::nullopt : std::optional<QString>(id.toString());
        if (chosen != m_preferences.referencesFolder()) m_preferences.setReferencesFolder(chosen);
    });
    // Needs the row, the picker and the label made above, so it comes after them.
    showAllCopies();
    connect(&m_library, &Library::rootsChanged, this, &ClipboardSettings::showAllCopies);
    connect(&m_preferences, &Preferences::referencesFolderChanged, this,
            &ClipboardSettings::showAllCopies);
    // The file name is part of each path shown, so a new name means new texts here too.
    connect(&m_preferences, &Preferences::referencesFileChanged, this,
            &ClipboardSettings::showAllCopies);
}

// Chooses the form by the number of watched folders: with none the row is hidden, with one its
// path stands as plain text because there is nothing to pick, and with more the picker is shown.
// It never writes the preference, so a stored folder that is no longer watched stays stored and is
// shown again once it returns.
void ClipboardSettings::showAllCopies()
{
    const auto& roots = m_library.roots();
    m_allCopies->setHidden(roots.empty());
    const QString name = m_preferences.referencesName();
    m_allCopiesPath->setVisible(roots.size() == 1);
    m_allCopiesPicker->setVisible(roots.size() > 1);
    if (roots.size() == 1) {
        m_allCopiesPath->setText(F::referencePath(roots.front().info.url, name));
        m_allCopiesPath->setAccessibleName(u"All copies save to "_s + m_allCopiesPath->text());
        return;
    }
    // Clearing and refilling moves the current index several times; those steps are kept from
    // listeners.
    const QSignalBlocker quiet(m_allCopiesPicker);
    m_allCopiesPicker->clear();
    m_allCopiesPicker->addItem(u"Ask"_s);
    std::vector<QString> ids;
    for (const Library::Root& root : roots) {
        m_allCopiesPicker->addItem(F::referencePath(root.info.url, name), root.info.id);
        ids.push_back(root.info.id);
    }
    const auto shown = F::shownFolder(ids, m_preferences.referencesFolder());
    // "Ask" is entry 0 and the roots follow it: with ids a and b and b stored, findData gives 2.
    m_allCopiesPicker->setCurrentIndex(shown ? m_allCopiesPicker->findData(*shown) : 0);
}

}  // namespace quorlen
