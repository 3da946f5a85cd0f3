/*
 * Builds the two task-file sections and keeps them in step with the preferences and the library.
 * The well-known switches read and write one set of switched-off files. For the formats, load
 * reads the shown folder's settings file off the thread, stores the parsed entries and calls
 * rebuildList, which replaces the list widget and ends in showFooter. Edits go the other way,
 * through change to the library, and the list follows only when a later load reads the file again.
 * root decides which folder everything refers to, and the selection is an index into the current
 * entries.
 */
#include "Settings/TaskFilesSections.h"

#include "Model/Disk.h"
#include "Model/OffThread.h"
#include "Model/Preferences.h"
#include "Panel/ChromeLook.h"
#include "Rows/RefusalText.h"
#include "Settings/AddFormatSheet.h"
#include "Settings/CappedList.h"
#include "Settings/DisplayPath.h"
#include "Settings/FormatRow.h"
#include "Settings/GroupHeading.h"
#include "Settings/GroupOutlines.h"
#include "Settings/PlusMinus.h"
#include "Settings/SettingsGroup.h"
#include "Settings/SettingsSwitch.h"
#include "Settings/SettingsType.h"
#include "Settings/SurfaceRows.h"
#include "Settings/TaskFilesTexts.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Looks the colour up once, for the widget as it is now, and stores it in the widget's own
// palette.
void tint(QWidget& widget, Palette::Name colour)
{
    QPalette colours = widget.palette();
    colours.setColor(QPalette::WindowText, chromeColor(widget, colour));
    widget.setPalette(colours);
}

}  // namespace

TaskFilesSections::TaskFilesSections(Library& library, Preferences& preferences, Hooks hooks,
                                     QWidget* parent)
    : QWidget(parent), m_library(library), m_preferences(preferences), m_hooks(std::move(hooks))
{
    setObjectName(u"taskFilesSections"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(SettingsType::settings(18)));
    // Both builders add to the column set just above, and showFolderControl and load below use
    // widgets that addFormats creates, so this order matters.
    addWellKnown();
    addFormats();

    connect(&m_library, &Library::readsChanged, this, &TaskFilesSections::load);
    // A change of the watched folders can alter what root returns, so the folder control and the
    // entries are both brought up to date.
    connect(&m_library, &Library::rootsChanged, this, [this] {
        showFolderControl();
        load();
    });
    // A new snapshot can change the indexed paths but not the formats, so only the open sheet's
    // paths are asked for again.
    connect(&m_library, &Library::snapshotChanged, this, &TaskFilesSections::fetchPaths);
    showFolderControl();
    load();
}

TaskFilesSections::~TaskFilesSections()
{
    // The sheet was handed the window and not this widget, and its callback holds this, so it must
    // not outlive the sections. The QPointer is null if the sheet has already gone.
    if (m_sheet) delete m_sheet.data();
}

void TaskFilesSections::addWellKnown()
{
    auto* group = new SettingsGroup(u"Well-known files"_s,
                                    u"Read by name in any folder, ignoring case."_s, this);
    group->setObjectName(u"wellKnownFiles"_s);
    layout()->addWidget(group);
    for (const WellKnownFile file : allCases<WellKnownFile>()) {
        auto* toggle = new SettingsSwitch(names(file).value(0));
        toggle->setObjectName(u"wellKnown-"_s + toRaw(file));
        toggle->setAccessibleName(TaskFilesTexts::wellKnownName(file));
        group->addRow(toggle);
        m_switches.push_back(toggle);
        // The preference stores the files that are off, so a switch is on when its file is absent
        // from the set. The caption is worked out from the same set.
        auto show = [this, toggle, file] {
            const QSet<WellKnownFile> off = m_preferences.wellKnownOff();
            // Without the blocker, setChecked would emit toggled and write the preference back
            // while it is only being shown.
            const QSignalBlocker quiet(toggle);
            toggle->setChecked(!off.contains(file));
            toggle->setCaption(TaskFilesTexts::wellKnownNote(file, off));
        };
        show();
        // The toggle is the connection's context, so the lambda that holds it cannot run after it
        // is deleted.
        connect(&m_preferences, &Preferences::wellKnownOffChanged, toggle, show);
        connect(toggle, &QAbstractButton::toggled, this, [this, file](bool on) {
            // Starts from the set as it is now, so a change made by another switch is kept.
            QSet<WellKnownFile> off = m_preferences.wellKnownOff();
            if (on)
                off.remove(file);
            else
                off.insert(file);
            m_preferences.setWellKnownOff(off);
        });
    }
}

void TaskFilesSections::addFormats()
{
    m_formats = new SettingsGroup(u"Your formats"_s,
                                  u"Tried before the well-known files, in this order."_s, this);
    m_formats->setObjectName(u"yourFormats"_s);
    layout()->addWidget(m_formats);
    // The folder control sits at the end of the heading's first line.
    GroupHeading* heading = m_formats->heading();
    // The heading must be laid out by a QVBoxLayout. Its title is taken out of that column and put
    // back inside a horizontal line at the top, with the folder control at the line's right end.
    auto* headingColumn = qobject_cast<QVBoxLayout*>(heading->layout());
    headingColumn->removeWidget(heading->titleLabel());
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(heading->titleLabel());
    line->addStretch(1);
    m_folderMenu = new QComboBox(heading);
    m_folderMenu->setObjectName(u"formatsFolder"_s);
    m_folderMenu->setAccessibleName(u"Folder"_s);
    m_folderMenu->setMaximumWidth(int(SettingsType::settings(260)));
    // activated comes only from the user's choice, so refilling the menu in showFolderControl does
    // not lead back into chooseFolder.
    connect(m_folderMenu, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) chooseFolder(m_folderMenu->itemData(index).toString());
    });
    line->addWidget(m_folderMenu);
    m_folderPath = new QLabel(heading);
    m_folderPath->setObjectName(u"formatsFolderPath"_s);
    m_folderPath->setTextFormat(Qt::PlainText);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(SettingsType::settings(13));
    m_folderPath->setFont(mono);
    m_folderPath->setMaximumWidth(int(SettingsType::settings(260)));
    line->addWidget(m_folderPath);
    headingColumn->insertLayout(0, line);

    auto* footer = new QVBoxLayout;
    // The same margin that insets the rows on their surface, so the buttons and the refusal line
    // start where the rows do.
    const int inset = int(GroupOutlines::margin);
    footer->setContentsMargins(inset, 0, inset, 0);
    footer->setSpacing(8);
    m_plusMinus = new PlusMinus([this] { openSheet(); }, [this] { removeSelected(); }, m_formats);
    m_plusMinus->setObjectName(u"formatsPlusMinus"_s);
    m_plusMinus->addButton()->setObjectName(u"addTaskFormat"_s);
    m_plusMinus->addButton()->setAccessibleName(u"Add a task format"_s);
    m_plusMinus->removeButton()->setObjectName(u"removeTaskFormat"_s);
    m_plusMinus->removeButton()->setAccessibleName(u"Remove the selected format"_s);
    footer->addWidget(m_plusMinus, 0, Qt::AlignLeft);
    m_refusalLine = new QLabel(m_formats);
    m_refusalLine->setObjectName(u"formatsRefusal"_s);
    m_refusalLine->setWordWrap(true);
    m_refusalLine->setTextFormat(Qt::PlainText);
    QFont small = m_refusalLine->font();
    small.setPointSizeF(SettingsType::settings(12));
    m_refusalLine->setFont(small);
    tint(*m_refusalLine, Palette::Name::terracotta);
    footer->addWidget(m_refusalLine);
    qobject_cast<QVBoxLayout*>(m_formats->layout())->addLayout(footer);
    // Comes last because rebuildList ends in showFooter, which needs the buttons and the refusal
    // line. Until the first load answers, the list shows its empty text.
    rebuildList();
}

// The chosen id is kept even while its folder is not watched. If the second of two folders is
// chosen and then goes away, the first one shows; when the second is watched again under the same
// id, it shows again.
std::optional<Library::Root> TaskFilesSections::root() const
{
    const auto& roots = m_library.roots();
    if (roots.empty()) return std::nullopt;
    if (m_folder)
        for (const Library::Root& one : roots)
            if (one.info.id == *m_folder) return one;
    return roots.front();
}

void TaskFilesSections::showFolderControl()
{
    const auto& roots = m_library.roots();
    const std::optional<Library::Root> shown = root();
    {
        // Clearing and refilling moves the current index several times; the blocker keeps those
        // steps from the menu's listeners.
        const QSignalBlocker quiet(m_folderMenu);
        m_folderMenu->clear();
        for (const Library::Root& one : roots)
            m_folderMenu->addItem(DisplayPath::of(one.info.url), one.info.id);
        if (shown) m_folderMenu->setCurrentIndex(m_folderMenu->findData(shown->info.id));
    }
    // Two or more folders give a menu, exactly one gives a plain path, and none gives neither.
    m_folderMenu->setVisible(roots.size() >= 2);
    m_folderPath->setVisible(roots.size() == 1);
    if (roots.size() == 1) {
        const QString path = DisplayPath::of(roots.front().info.url);
        // Shortened to the label's maximum width, which is known before any layout has run. The
        // middle is cut so that both ends of the path stay readable, and the tooltip holds the
        // whole path.
        m_folderPath->setText(m_folderPath->fontMetrics().elidedText(path, Qt::ElideMiddle,
                                                                     m_folderPath->maximumWidth()));
        m_folderPath->setToolTip(path);
    }
}

void TaskFilesSections::chooseFolder(const QString& id)
{
    m_folder = id;
    // The selection is an index into the previous folder's entries and means nothing in the new
    // one. The old entries stay listed, with none selected, until load answers.
    m_selection.reset();
    showFolderControl();
    rebuildList();
    load();
}

void TaskFilesSections::reset()
{
    // Without a folder in view this clears the choice, and root falls back to the first watched
    // folder.
    m_folder = m_hooks.folderInView();
    m_selection.reset();
    m_refusal.reset();
    closeSheet();
    showFolderControl();
    rebuildList();
    load();
}

void TaskFilesSections::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as when a minimised window is
    // restored. They must not drop the selection or close an open sheet.
    if (!event->spontaneous()) reset();
}

void TaskFilesSections::load()
{
    // Raised before anything else, so even a load that finds no folder outdates the reads still
    // under way. If loads 4 and 5 overlap, the answer to 4 finds 5 here and is dropped, whichever
    // finishes first.
    const quint64 generation = ++m_loadGeneration;
    const std::optional<Library::Root> shown = root();
    if (!shown) {
        m_entries.clear();
        ++m_loads;
        rebuildList();
        return;
    }
    const QString path = Library::configUrl(shown->info.url).toLocalFile();
    // The reading lambda holds only a copy of the path, so it touches no member while it runs away
    // from this thread.
    OffThread::then(
        this, [path] { return Disk::readText(path); },
        [this, generation](const std::optional<QString>& text) {
            // A later load (another folder, another refresh) decides what shows.
            if (generation != m_loadGeneration) return;
            // A text that was read counts as a settings file even if it holds no entries. This
            // picks the wording of the empty list and tells the sheet whether the file exists yet.
            m_hasConfig = text.has_value();
            m_entries =
                text ? RootConfig::parse(*text).taskEntries : std::vector<RootConfig::TaskEntry>();
            // A shorter list can leave the index past its end: with two entries left, a selection
            // of 2 is dropped and 1 is kept.
            if (m_selection && size_t(*m_selection) >= m_entries.size()) m_selection.reset();
            ++m_loads;
            rebuildList();
        });
    fetchPaths();
}

// Replaces the whole content widget, either the empty text or the list, as the single row of the
// surface. The old widget is deleted at once, so this must not run inside one of its own event
// handlers.
void TaskFilesSections::rebuildList()
{
    SurfaceRows* surface = m_formats->rows();
    if (m_listContent) {
        m_listContent->hide();
        surface->removeRow(m_listContent);
        // removeRow has deleted the widget, so the pointer must not be kept.
        m_listContent = nullptr;
    }
    if (m_entries.empty()) {
        auto* empty = new QLabel(TaskFilesTexts::empty(m_hasConfig));
        empty->setObjectName(u"formatsEmpty"_s);
        empty->setTextFormat(Qt::PlainText);
        tint(*empty, Palette::Name::dim);
        m_listContent = empty;
    } else {
        auto* list = new CappedList(int(SettingsType::settings(220)));
        list->setObjectName(u"formatsList"_s);
        for (size_t i = 0; i < m_entries.size(); ++i) {
            // Index and entry are copied into the row's actions, because m_entries may have been
            // replaced by the time a queued action runs. select checks the index again for the
            // same reason.
            const int index = int(i);
            const RootConfig::TaskEntry entry = m_entries[i];
            // Acted on after the event that asked, since acting rebuilds the row.
            auto later = [this](std::function<void()> act) {
                QMetaObject::invokeMethod(this, std::move(act), Qt::QueuedConnection);
            };
            // Selecting and changing the shape are queued; opening the file is called directly,
            // since openEntry does not rebuild the list.
            list->addRow(
                new FormatRow(entry, m_selection == index,
                              FormatRow::Actions{
                                  [this, later, index] { later([this, index] { select(index); }); },
                                  [this, later, entry](TaskShape shape) {
                                      later([this, entry, shape] {
                                          change(Library::FormatEdit::readAs(shape, entry));
                                      });
                                  },
                                  [this, entry] { openEntry(entry); }}));
        }
        m_listContent = list;
    }
    surface->addRow(m_listContent);
    // A widget added to a parent already on screen does not appear at once by itself, so it is
    // shown here.
    m_listContent->show();
    showFooter();
}

// Copies the selection and the refusal into the widgets, so it must run after either of them
// changes.
void TaskFilesSections::showFooter()
{
    m_plusMinus->setCanRemove(m_selection.has_value());
    m_refusalLine->setText(m_refusal.value_or(QString()));
    m_refusalLine->setVisible(m_refusal.has_value());
}

void TaskFilesSections::select(int index)
{
    if (index < 0 || size_t(index) >= m_entries.size()) return;
    // Selecting the same row again would only rebuild an identical list.
    if (m_selection == index) return;
    m_selection = index;
    rebuildList();
}

void TaskFilesSections::openSheet()
{
    const std::optional<Library::Root> shown = root();
    // With no watched folder there is nothing to add a format to.
    if (!shown || m_sheet) return;
    m_sheet = new AddFormatSheet(
        shown->info.url, !m_hasConfig,
        [this](const QString& glob, TaskShape shape, ItemKind kind) {
            change(Library::FormatEdit::add(glob, shape, kind));
        },
        window());
    // finished comes for an accepted and for a cancelled dialog, so both end in closeSheet.
    connect(m_sheet, &QDialog::finished, this, &TaskFilesSections::closeSheet);
    m_sheet->open();
    // Must follow the assignment of m_sheet, since fetchPaths returns early while there is no
    // sheet.
    fetchPaths();
}

void TaskFilesSections::closeSheet()
{
    if (!m_sheet) return;
    AddFormatSheet* sheet = m_sheet;
    // Cleared before hiding, so a call that comes back here meanwhile returns at the first check.
    // The deletion is deferred because this can run inside the sheet's own finished signal.
    m_sheet = nullptr;
    sheet->hide();
    sheet->deleteLater();
}

void TaskFilesSections::fetchPaths()
{
    // Only the sheet's match line needs the paths, and only the shown folder's.
    const std::optional<Library::Root> shown = root();
    if (!m_sheet || !shown) return;
    const Library::Snapshot snapshot = m_library.snapshot();
    // The key joins the folder's id and the snapshot's generation: id work at generation 7 gives
    // "work 7". No snapshot counts as generation 0. While the key is unchanged, the stored paths
    // are used without asking the library again.
    const QString key =
        shown->info.id + u' ' + QString::number(snapshot ? snapshot->generation() : 0);
    if (key == m_pathsKey) {
        m_sheet->setPaths(m_paths);
        return;
    }
    // The answer is stored under the key it was asked with, not the one current when it arrives.
    // The sheet may have been closed in between, so it is checked again.
    OffThread::answered(m_library.indexedPaths(shown->info.id), this,
                        [this, key](const QStringList& paths) {
                            m_pathsKey = key;
                            m_paths = paths;
                            if (m_sheet) m_sheet->setPaths(m_paths);
                        });
}

void TaskFilesSections::removeSelected()
{
    if (!m_selection || size_t(*m_selection) >= m_entries.size()) return;
    // Copied out before the selection is dropped. The entry stays in m_entries until a load reads
    // the file again, so the rebuild below only removes the highlight.
    const RootConfig::TaskEntry entry = m_entries[size_t(*m_selection)];
    m_selection.reset();
    change(Library::FormatEdit::remove(entry));
    rebuildList();
}

// Hands the edit to the library and shows only its outcome: a refusal sets the message, a success
// clears the earlier one. The entries are not touched here.
void TaskFilesSections::change(const Library::FormatEdit& edit)
{
    const std::optional<Library::Root> shown = root();
    if (!shown) return;
    // The given name, or else the last part of the path. It is copied into the answer, as another
    // folder may be showing by then.
    const QString name = shown->info.givenName.value_or(shown->info.url.fileName());
    OffThread::answered(m_library.editFormats(*shown, edit), this,
                        [this, name](const std::optional<WriteRefusal>& refused) {
                            std::optional<RefusalText> text;
                            if (refused)
                                text = RefusalText::make(*refused,
                                                         [name](const QString&) { return name; });
                            if (text)
                                m_refusal = text->message;
                            else
                                m_refusal.reset();
                            showFooter();
                        });
}

void TaskFilesSections::openEntry(const RootConfig::TaskEntry& entry)
{
    const std::optional<Library::Root> shown = root();
    if (!shown) return;
    m_hooks.openAt(Library::configUrl(shown->info.url), entry.problemLine() + 1);
}

}  // namespace quorlen
