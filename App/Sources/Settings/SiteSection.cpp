/*
 * Builds one site's settings page as a column of groups, leaving out the rows its system has no
 * use for. A field's save rule runs the typed text through SiteFields, writes the result into a
 * fresh copy of the matching preferences map, and returns what the field shows next. Signals from
 * the preferences and the library keep the layout caption, the preview command and the blog rows
 * current while the page is open. The page also watches its top-level window, so that text still
 * being typed is committed when that window closes or hides.
 */
#include "Settings/SiteSection.h"

#include "Model/Library.h"
#include "Model/Preferences.h"
#include "Parsers/PostFacts.h"
#include "Posts/NewPostLayoutPicker.h"
#include "Posts/NewPostPath.h"
#include "Settings/PaneCard.h"
#include "Settings/SettingsGroup.h"
#include "Settings/SettingsRow.h"
#include "Settings/SettingsType.h"
#include "Settings/SiteField.h"
#include "Settings/SiteFields.h"

#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

using Map = Preferences::RootPathStrings;

// Writes the site's entry of a map: the value, or no entry.
void store(Map map, const RootPath& ref, const std::optional<QString>& value,
           const std::function<void(const Map&)>& set)
{
    // The map came in by value, so the edit below touches only this copy; the one kept here tells
    // whether anything changed.
    const Map before = map;
    if (value)
        map.insert(ref, *value);
    else
        map.remove(ref);
    // Leaving a field unchanged writes nothing.
    if (map != before) set(map);
}

QLabel* monoValue(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(SettingsType::settings(13));
    label->setFont(mono);
    return label;
}

}  // namespace

SiteSection::SiteSection(const HugoSite& site, Preferences& preferences, Library* library,
                         Hooks hooks, QWidget* parent)
    : QWidget(parent),
      m_site(site),
      m_preferences(preferences),
      m_library(library),
      m_hooks(std::move(hooks))
{
    setObjectName(u"siteSection"_s);
    auto* column = new QVBoxLayout(this);
    const int side = int(SettingsType::settings(20));
    column->setContentsMargins(side, int(SettingsType::settings(12)), side, side);
    column->setSpacing(int(SettingsType::settings(18)));
    // Without a library the folder stays empty, and the card's detail line is then the system's
    // name alone.
    const QString folder = m_library ? m_library->folder(m_site.ref) : QString();
    column->addWidget(new PaneCard(SettingsTab::hugoSites, m_site.name,
                                   SiteFields::detail(m_site.system, folder), this));
    addNewPosts(*column);
    // For a Markdown blog m_preview stays null, so code that uses it must check first.
    if (m_site.system != SiteSystem::markdown) addPreview(*column);
    addPosts(*column);
    column->addStretch(1);
}

SiteSection::~SiteSection() = default;

void SiteSection::addNewPosts(QVBoxLayout& column)
{
    auto* group =
        new SettingsGroup(u"New posts"_s, u"Where a new post goes, and how it's made."_s, this);
    group->setObjectName(u"siteNewPosts"_s);
    column.addWidget(group);
    // A Hugo site has no value here and takes the branch with the picker; for other systems the
    // row is plain text that can't be edited.
    if (const std::optional<QString> value = SiteFields::newPosts(m_site)) {
        m_newPosts = monoValue(*value);
        m_newPosts->setObjectName(u"newPostsValue"_s);
        group->addRow(new SettingsRow(u"New posts"_s, std::nullopt, m_newPosts));
    } else {
        // A Hugo site picks its layout; the caption tells where that puts new posts.
        const auto summary = [this] {
            return HugoNewPost::summary(
                NewPostPath::sections(m_site),
                NewPostPath::layout(m_site, m_preferences.newPostLayouts()));
        };
        auto* row = new SettingsRow(u"New posts"_s, summary(),
                                    new NewPostLayoutPicker(m_site, m_preferences));
        m_newPosts = row->captionLabel();
        m_newPosts->setObjectName(u"newPostsValue"_s);
        // The label is the connection's receiver, so the connection ends with it and the caption
        // is never set on a deleted label.
        connect(&m_preferences, &Preferences::newPostLayoutsChanged, m_newPosts,
                [label = m_newPosts, summary] { label->setText(summary()); });
        group->addRow(row);
    }

    const auto rule = m_hooks.imagesRule(m_site);
    // A site without an entry gives an empty string, which leaves the field blank so that the
    // placeholder with the proposed rule shows.
    const QString stored = m_preferences.imageFolders().value(m_site.ref);
    m_images = new SiteField(u"Images"_s, stored, [this](const QString& typed) {
        const SiteFields::Saved saved = SiteFields::imagesFolder(typed);
        // The map is read again at each commit instead of being captured when the page is built;
        // otherwise this write would put back old entries for other sites changed in the meantime.
        store(m_preferences.imageFolders(), m_site.ref, saved.stored,
              [this](const Map& map) { m_preferences.setImageFolders(map); });
        return saved.shown;
    });
    m_images->setObjectName(u"imagesField"_s);
    // An empty rule is a known one, meaning beside the post, so it is shown as "."; an empty
    // placeholder would look the same as no rule at all.
    if (rule) m_images->setPlaceholderText(rule->first.isEmpty() ? u"."_s : rule->first);
    group->addRow(new SettingsRow(
        u"Images"_s,
        SiteFields::imagesNote(rule ? std::optional<QString>(rule->first) : std::nullopt,
                               rule && rule->second, m_site.postAssets),
        m_images));

    // A Markdown blog gets no draft note row, and m_note stays null for it.
    if (m_site.system == SiteSystem::markdown) return;
    // A stored entry wins over the field name the site itself carries. Testing with contains, not
    // for an empty value, makes the presence of the entry decide.
    const Map notes = m_preferences.draftNoteFields();
    m_note = new SiteField(
        u"Draft note"_s, notes.contains(m_site.ref) ? notes.value(m_site.ref) : m_site.noteField,
        [this](const QString& typed) {
            const SiteFields::Saved saved = SiteFields::noteField(typed);
            store(m_preferences.draftNoteFields(), m_site.ref, saved.stored,
                  [this](const Map& map) { m_preferences.setDraftNoteFields(map); });
            return saved.shown;
        });
    m_note->setObjectName(u"draftNoteField"_s);
    m_note->setPlaceholderText(PostFacts::defaultNoteField);
    group->addRow(new SettingsRow(u"Draft note"_s, std::nullopt, m_note));
}

void SiteSection::addPreview(QVBoxLayout& column)
{
    auto* group =
        new SettingsGroup(u"Preview"_s, u"The command ▶ runs in the site's folder."_s, this);
    group->setObjectName(u"sitePreview"_s);
    column.addWidget(group);
    m_preview =
        new SiteField(u"Command"_s, m_preferences.previewCommands().value(m_site.ref),
                      [this](const QString& typed) {
                          // The default is asked for at each commit, so the typed command is
                          // compared with the current default and not the one known when the page
                          // was built.
                          const SiteFields::Saved saved =
                              SiteFields::previewCommand(typed, m_hooks.defaultCommand(m_site));
                          store(m_preferences.previewCommands(), m_site.ref, saved.stored,
                                [this](const Map& map) { m_preferences.setPreviewCommands(map); });
                          // Answers with what the preferences now hold, the same source the follow
                          // connection below reads, so both ways of filling the field agree.
                          return m_preferences.previewCommands().value(m_site.ref);
                      });
    m_preview->setObjectName(u"previewCommandField"_s);
    const QString fallback = m_hooks.defaultCommand(m_site);
    if (!fallback.isEmpty()) m_preview->setPlaceholderText(fallback);
    // Any change to the map arrives here, including one made by this field's own commit; follow
    // leaves a field that has the focus or already shows the value untouched.
    connect(&m_preferences, &Preferences::previewCommandsChanged, m_preview,
            [this] { m_preview->follow(m_preferences.previewCommands().value(m_site.ref)); });
    group->addRow(new SettingsRow(u"Command"_s, std::nullopt, m_preview));
}

void SiteSection::addPosts(QVBoxLayout& column)
{
    auto* group = new SettingsGroup(
        u"Posts"_s, u"How many of this site's posts count as recent, and where they're kept."_s,
        this);
    group->setObjectName(u"sitePosts"_s);
    column.addWidget(group);
    auto* recent = new QLabel(u"3 posts"_s);
    recent->setObjectName(u"recentPosts"_s);
    group->addRow(new SettingsRow(u"Recent"_s, std::nullopt, recent));
    // Only a site the user chose can be turned back into notes, and that needs the library.
    // Otherwise the two rows, their label and the button stay null, and showBlogRow is never
    // connected.
    if (!m_site.isChosen() || !m_library) return;
    m_keptIn = monoValue(u".quorlen.toml"_s);
    m_keptIn->setObjectName(u"keptIn"_s);
    m_keptRow = group->add(new SettingsRow(u"Kept in"_s, std::nullopt, m_keptIn));
    m_stop = new QPushButton(u"Stop Treating as Blog"_s);
    m_stop->setObjectName(u"stopTreatingAsBlog"_s);
    connect(m_stop, &QPushButton::clicked, this,
            [this] { m_library->treatAsBlog(m_site.ref, false); });
    m_stopRow = group->add(
        new SettingsRow(u"A folder of Markdown posts"_s,
                        u"You made it a blog. Its posts go back to being notes."_s, m_stop));
    // Connected only after both rows exist, since showBlogRow uses them unchecked. The direct call
    // then sets their first state without waiting for a signal.
    connect(m_library, &Library::fullChanged, this, &SiteSection::showBlogRow);
    showBlogRow();
}

void SiteSection::showBlogRow()
{
    // Exactly one of the two rows is visible. A blog listed in the configuration shows where that
    // is kept and offers no button; while there is no snapshot, the site counts as not listed and
    // the button shows.
    const Library::Snapshot full = m_library->full();
    const bool declared = full && full->configBlogs().contains(m_site.ref);
    m_keptRow->setVisible(declared);
    m_stopRow->setVisible(!declared);
}

void SiteSection::commitFocused()
{
    // The window's focus widget outlasts the window's losing the keyboard, as it closes.
    QWidget* focused = window()->focusWidget();
    // Fields the site's system doesn't have are null and are skipped. Committing text that hasn't
    // changed is harmless, as store sets the map only when it differs.
    for (SiteField* field : {m_preview, m_images, m_note})
        if (field && field == focused) field->commit();
}

void SiteSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Closing the settings window commits the field being typed in, as leaving it would.
    QWidget* top = window();
    // The top-level window is looked up on showing because the page may be built before it is
    // placed in one. If it has moved to another window the old filter is removed first, so just
    // one window is watched; the QPointer turns null if that window is destroyed.
    if (top != m_watchedWindow) {
        if (m_watchedWindow) m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top;
        top->installEventFilter(this);
    }
}

bool SiteSection::eventFilter(QObject* watched, QEvent* event)
{
    // Closing a window can bring both a Close and a Hide, so the commit may run twice; the second
    // finds the value already stored. The event is passed on to the base class, so the window
    // still closes as usual.
    if (watched == m_watchedWindow &&
        (event->type() == QEvent::Hide || event->type() == QEvent::Close))
        commitFocused();
    return QWidget::eventFilter(watched, event);
}

}  // namespace quorlen
