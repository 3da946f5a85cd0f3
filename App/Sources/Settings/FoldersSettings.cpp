/*
 * Shows either the list of watched folders or one folder's page, whichever the navigation's
 * current place asks for. Signals from the library, the preferences and the navigation all lead to
 * `refresh`, which finds the folder to show and then updates its page, builds a new one or goes
 * back to the list. Adding, following and stopping only ask the library; the pane changes when the
 * library signals or answers. Stopping also notes the folder's id, so that its kept name can be
 * dropped once the library no longer lists it.
 */
#include "Settings/FoldersSettings.h"

#include "Model/OffThread.h"
#include "Model/Preferences.h"
#include "Panel/ChromeLook.h"
#include "Panel/LaunchWait.h"
#include "Settings/CappedList.h"
#include "Settings/DisplayPath.h"
#include "Settings/FolderCard.h"
#include "Settings/FolderRow.h"
#include "Settings/FolderStatus.h"
#include "Settings/GroupOutlines.h"
#include "Settings/IgnoresSection.h"
#include "Settings/LinkOffer.h"
#include "Settings/ProjectsSection.h"
#include "Settings/SettingsForm.h"
#include "Settings/SettingsGroup.h"
#include "Settings/SettingsNav.h"
#include "Settings/SettingsRow.h"
#include "Settings/SettingsType.h"
#include "Settings/SurfaceRows.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The navigation's unfold value that `unfoldChanged` answers to.
const QString soleFolder = u"soleFolder"_s;

void tint(QWidget& widget, Palette::Name colour)
{
    QPalette colours = widget.palette();
    colours.setColor(QPalette::WindowText, chromeColor(widget, colour));
    widget.setPalette(colours);
}

// Plain text, so that folder names and problem sentences are never read as markup.
QLabel* text(const QString& words, double points, Palette::Name colour, QWidget* parent)
{
    auto* label = new QLabel(words, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSizeF(SettingsType::settings(points));
    label->setFont(font);
    tint(*label, colour);
    return label;
}

// A face's column: the pane's margins, its parts from the top.
QVBoxLayout* faceColumn(QWidget* face)
{
    auto* column = new QVBoxLayout(face);
    const int side = int(SettingsType::settings(20));
    column->setContentsMargins(side, int(SettingsType::settings(12)), side, side);
    column->setSpacing(int(SettingsType::settings(14)));
    return column;
}

}  // namespace

FoldersSettings::FoldersSettings(Library& library, Preferences& preferences, SettingsNav& nav,
                                 Hooks hooks, QWidget* parent)
    : QWidget(parent),
      m_library(library),
      m_preferences(preferences),
      m_nav(nav),
      m_hooks(std::move(hooks))
{
    setObjectName(u"foldersSettings"_s);
    m_faces = new QStackedLayout(this);
    auto* form = new SettingsForm(SettingsTab::folders, this);
    m_list = form;
    m_list->setObjectName(u"foldersList"_s);
    SettingsGroup* group = form->addGroup(u"Watched folders"_s,
                                          u"Quorlen reads these, and every folder inside them."_s);
    group->setObjectName(u"watchedFolders"_s);
    m_rows = group->rows();
    m_rows->setObjectName(u"foldersSurface"_s);
    auto* footer = new QVBoxLayout;
    footer->setContentsMargins(int(GroupOutlines::margin), 0, int(GroupOutlines::margin), 0);
    footer->setSpacing(8);
    m_addButton = new QToolButton(m_list);
    m_addButton->setObjectName(u"addFolder"_s);
    m_addButton->setText(u"+"_s);
    m_addButton->setAccessibleName(u"Add a folder"_s);
    m_addButton->setToolTip(u"Add a folder"_s);
    m_addButton->setFocusPolicy(Qt::StrongFocus);
    m_addButton->setFixedSize(int(SettingsType::settings(24)), int(SettingsType::settings(22)));
    connect(m_addButton, &QToolButton::clicked, this, &FoldersSettings::chooseFolders);
    footer->addWidget(m_addButton, 0, Qt::AlignLeft);
    m_problemLine = text(QString(), 12, Palette::Name::terracotta, m_list);
    m_problemLine->setObjectName(u"foldersProblem"_s);
    m_problemLine->setWordWrap(true);
    footer->addWidget(m_problemLine);
    // Relies on the group laying out its parts in a QVBoxLayout, which the footer joins at the
    // end.
    qobject_cast<QVBoxLayout*>(group->layout())->addLayout(footer);
    m_faces->addWidget(m_list);
    setAcceptDrops(true);

    // Any of these may change either face, so they all go to `refresh`; the list is rebuilt only
    // when its key differs, which keeps frequent signals cheap.
    for (const auto signal :
         {&Library::rootsChanged, &Library::addingChanged, &Library::nothingGrantedChanged,
          &Library::catchingUpChanged, &Library::grantedChanged, &Library::problemChanged,
          &Library::snapshotChanged})
        connect(&m_library, signal, this, &FoldersSettings::refresh);
    // Connected after `refresh` to the same signal, so it runs second: the faces already match the
    // new folders when names are dropped and a vanished folder's place is left.
    connect(&m_library, &Library::rootsChanged, this, &FoldersSettings::rootsChanged);
    connect(&m_preferences, &Preferences::folderNamesChanged, this, &FoldersSettings::refresh);
    connect(&m_nav, &SettingsNav::changed, this, &FoldersSettings::refresh);
    connect(&m_nav, &SettingsNav::unfoldChanged, this, &FoldersSettings::unfoldChanged);
    // The starting ids, so that the first change of the folders is compared with what was there.
    for (const Library::Root& root : m_library.roots()) m_ids << root.info.id;
    refresh();
}

FoldersSettings::~FoldersSettings() = default;

// The folder whose page should show, as a copy. None on another pane, on the list itself, and when
// the place names a folder the library no longer has.
std::optional<Library::Root> FoldersSettings::shownFolder() const
{
    const SettingsNav::Place& place = m_nav.current();
    if (place.pane != SettingsTab::folders || !place.folder) return std::nullopt;
    for (const Library::Root& root : m_library.roots())
        if (root.info.id == *place.folder) return root;
    return std::nullopt;
}

void FoldersSettings::refresh()
{
    if (const auto root = shownFolder()) {
        // The same folder keeps its page and widgets and only takes the new data; another folder
        // gets a new page.
        if (m_page && m_pageId == root->info.id) {
            m_card->setRoot(*root);
            m_projects->setRoot(*root);
            m_ignores->setRoot(*root);
            // A folder can become a followed link, or stop being one, while its page is open, so
            // the words are set each time.
            const bool linked = followedLink(*root).has_value();
            m_stopLabel->setText(linked ? u"Stop following this link"_s
                                        : u"Stop watching this folder"_s);
            m_stopButton->setText(linked ? u"Stop Following\u2026"_s : u"Stop Watching\u2026"_s);
            m_stopButton->setAccessibleName(m_stopButton->text());
        } else {
            buildPage(*root);
        }
        m_faces->setCurrentWidget(m_page);
        setAcceptDrops(false);
        return;
    }
    if (m_page) {
        m_faces->removeWidget(m_page);
        // Deleted later rather than now, since the signal that led here may have come from inside
        // the page. The pointers into it are cleared with it, as they would dangle.
        m_page->deleteLater();
        m_page = nullptr;
        m_pageId.clear();
        m_card = nullptr;
        m_projects = nullptr;
        m_ignores = nullptr;
        m_stopLabel = nullptr;
        m_stopButton = nullptr;
    }
    rebuildList();
    m_faces->setCurrentWidget(m_list);
    setAcceptDrops(true);
}

QString FoldersSettings::listKey() const
{
    // Everything the list face shows, so that a refresh that changes none of it leaves the
    // rows, and the keyboard focus among them, alone.
    QStringList parts;
    // Whatever the list comes to show has to be added to these parts as well, or a change in it
    // would leave the old rows standing.
    parts << QString::number(m_library.nothingGranted()) << QString::number(m_library.catchingUp())
          << QString::number(m_library.snapshot() != nullptr)
          << QString::number(m_library.granted());
    for (const Library::Root& root : m_library.roots()) {
        parts << root.info.id << m_library.name(root) << root.info.url.toString()
              << QString::number(root.info.hasConfig)
              << FolderStatus::problems(root).value_or(QString())
              << QString::number(root.info.followedFrom.has_value());
        for (const FolderLink& link : root.info.links)
            parts << link.path << link.target.toString() << QString::number(int(link.state.kind));
    }
    for (const QUrl& url : m_library.adding()) parts << url.toString();
    // The dash keeps "no problem" apart from a problem with an empty text.
    parts << m_linkProblem.value_or(u"-"_s) << m_library.problem().value_or(u"-"_s);
    // Joined with a control character that names and paths hardly hold, so that "a", "bc" and
    // "ab", "c" give different keys.
    return parts.join(QChar(0x1F));
}

void FoldersSettings::rebuildList()
{
    const QString key = listKey();
    // With no content there are no rows or focus to preserve, so an equal key doesn't stop the
    // work then.
    if (m_rowsContent && key == m_listKey) return;
    m_listKey = key;
    if (m_rowsContent) {
        // Hidden at once, because the deletion waits for the event loop and the old rows would
        // show beside the new ones until then.
        m_rowsContent->hide();
        m_rowsContent->deleteLater();
        m_rowsContent = nullptr;
    }
    const auto& roots = m_library.roots();
    const auto& adding = m_library.adding();
    // The cases go from the emptiest on: nothing granted shows the hint, a first reading without
    // folders or a snapshot shows the waiting line, and any folder, listed or being added, brings
    // the rows. Otherwise there is no content.
    if (m_library.nothingGranted()) {
        auto* empty = text(u"No folders yet. Click + or drop a folder here."_s, 13,
                           Palette::Name::dim, m_list);
        empty->setObjectName(u"foldersEmpty"_s);
        m_rowsContent = empty;
    } else if (m_library.catchingUp() && !m_library.snapshot() && roots.empty()) {
        auto* reading =
            text(LaunchWait::reading(m_library.granted()), 13, Palette::Name::dim, m_list);
        reading->setObjectName(u"foldersReading"_s);
        m_rowsContent = reading;
    } else if (!roots.empty() || !adding.isEmpty()) {
        auto* list = new CappedList(int(SettingsType::settings(320)), m_list);
        list->setObjectName(u"foldersRows"_s);
        for (const Library::Root& root : roots) {
            // Only the id goes into the click's handler; the page looks the folder up again when
            // it opens.
            const QString id = root.info.id;
            auto* row = new FolderRow(root, m_library.name(root), [this, id] {
                m_nav.open(SettingsTab::folders, std::nullopt, id, false);
            });
            row->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(row, &QWidget::customContextMenuRequested, row,
                    [this, row, root](const QPoint& at) {
                        QMenu* shown = menu(root, row);
                        // `popup` returns at once, so the menu has to delete itself when it
                        // closes; otherwise each right click would leave one on the row.
                        shown->setAttribute(Qt::WA_DeleteOnClose);
                        shown->popup(row->mapToGlobal(at));
                    });
            list->addRow(row);
            for (const FolderLink& link : root.info.links) {
                const auto kind = link.state.kind;
                // Only links in these two states are offered, directly under the folder that holds
                // them.
                if (kind != FolderLink::State::Kind::followedNotGranted &&
                    kind != FolderLink::State::Kind::notFollowed)
                    continue;
                list->addRow(new LinkOffer(link, root, [this, link, root] { follow(link, root); }));
            }
        }
        for (const QUrl& url : adding) list->addRow(addingRow(url));
        m_rowsContent = list;
    }
    if (m_rowsContent) {
        m_rows->addRow(m_rowsContent);
        m_rowsContent->show();
    }
    // An empty surface would draw an outline around nothing.
    m_rows->setVisible(m_rowsContent != nullptr);

    // A failed follow or unfollow comes before the library's own problem, as there is one line for
    // both.
    const std::optional<QString> problem = m_linkProblem ? m_linkProblem : m_library.problem();
    m_problemLine->setText(problem.value_or(QString()));
    m_problemLine->setVisible(problem.has_value());
}

// The row of a folder still being added: name, path and a busy bar, with nothing to click. It has
// no parent here; the caller hands it to the list.
QWidget* FoldersSettings::addingRow(const QUrl& url)
{
    auto* row = new QWidget;
    row->setObjectName(u"addingRow"_s);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(8, 4, 8, 4);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    // Cleaning drops a trailing slash, without which the name would be empty: "/home/me/code/"
    // becomes "/home/me/code", named "code".
    const QString path = QDir::cleanPath(url.toLocalFile());
    column->addWidget(text(QFileInfo(path).fileName(), 13, Palette::Name::text, row));
    auto* shown = text(DisplayPath::of(path), 11, Palette::Name::dim, row);
    shown->setFont([&] {
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPointSizeF(SettingsType::settings(11));
        return mono;
    }());
    column->addWidget(shown);
    column->addWidget(text(u"Scanning\u2026"_s, 11, Palette::Name::dim, row));
    line->addLayout(column, 1);
    auto* busy = new QProgressBar(row);
    // An empty range makes the bar show activity without a percentage.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedWidth(int(SettingsType::settings(40)));
    busy->setAccessibleName(u"Scanning "_s + QFileInfo(path).fileName());
    line->addWidget(busy);
    return row;
}

// Builds the page for one folder and adds it to the stack; `refresh` then brings it to the front
// and keeps it up to date through the members set here.
void FoldersSettings::buildPage(const Library::Root& root)
{
    // Going straight from one folder's page to another's comes here with the old page still in
    // place.
    if (m_page) {
        m_faces->removeWidget(m_page);
        m_page->deleteLater();
    }
    m_page = new QWidget(this);
    m_page->setObjectName(u"folderPage"_s);
    m_pageId = root.info.id;
    QVBoxLayout* column = faceColumn(m_page);
    // Each part of the page is a group of its own, its rows on the surface.
    auto* cardSurface = new SurfaceRows(m_page);
    cardSurface->setObjectName(u"cardSurface"_s);
    m_card = new FolderCard(root, m_library, m_preferences);
    cardSurface->addRow(m_card);
    column->addWidget(cardSurface);
    m_projects = new ProjectsSection(root, m_library, m_page);
    column->addWidget(m_projects);
    m_ignores = new IgnoresSection(root, m_library, m_hooks.choose, m_page);
    column->addWidget(m_ignores);

    const bool linked = followedLink(root).has_value();
    auto* button = new QPushButton(linked ? u"Stop Following\u2026"_s : u"Stop Watching\u2026"_s);
    button->setObjectName(u"stopButton"_s);
    // Named by its own words, which follow the folder, rather than by the row's label.
    button->setAccessibleName(button->text());
    m_stopButton = button;
    const QString id = root.info.id;
    // The folder is looked up when the button is clicked, so the question uses its present data,
    // and nothing happens if it has gone.
    connect(button, &QPushButton::clicked, this, [this, id] {
        for (const Library::Root& each : m_library.roots())
            if (each.info.id == id) askToStop(each);
    });
    auto* stop =
        new SettingsRow(linked ? u"Stop following this link"_s : u"Stop watching this folder"_s,
                        u"Nothing in the folder changes."_s, button);
    stop->setObjectName(u"stopRow"_s);
    // Kept so that `refresh` can change the words when the folder's link state changes.
    m_stopLabel = stop->label();
    m_stopLabel->setObjectName(u"stopLabel"_s);
    auto* stopSurface = new SurfaceRows(m_page);
    stopSurface->setObjectName(u"stopSurface"_s);
    stopSurface->addRow(stop);
    column->addWidget(stopSurface);
    column->addStretch(1);
    m_faces->addWidget(m_page);
}

void FoldersSettings::chooseFolders()
{
    if (!m_hooks.choose) return;
    // The answer may come after this pane is gone, so the callback checks for it. A cancelled
    // dialog and an empty choice both end there.
    QPointer<FoldersSettings> self(this);
    m_hooks.choose(FolderChooser::Request{u"Add"_s, u"Choose folders for Quorlen to watch."_s,
                                          QDir::homePath(), true},
                   [self](std::optional<FolderChooser::Answer> answer) {
                       if (!self || !answer || answer->folders.isEmpty()) return;
                       self->m_library.add(answer->folders, true, answer->name);
                   });
}

void FoldersSettings::follow(const FolderLink& link, const Library::Root& root)
{
    OffThread::answered(m_library.follow(link, root), this,
                        [this](const std::optional<QString>& sentence) {
                            // An answer without a sentence clears the last problem. The sentence
                            // is part of the list's key, so the refresh redraws the line when it
                            // changed.
                            m_linkProblem = sentence;
                            refresh();
                        });
}

// Searches the links of all folders for a followed one that leads to `root`. Gives the folder
// holding the link as well, which both the unfollowing and the dialog's text need; none means the
// folder is watched in its own right.
std::optional<std::pair<Library::Root, FolderLink>> FoldersSettings::followedLink(
    const Library::Root& root) const
{
    for (const Library::Root& holder : m_library.roots())
        for (const FolderLink& link : holder.info.links)
            if (link.state.kind == FolderLink::State::Kind::followed &&
                link.state.root == root.info.id)
                return std::pair(holder, link);
    return std::nullopt;
}

QString FoldersSettings::stopTitle(const Library::Root& root) const
{
    return (followedLink(root) ? u"Stop following"_s : u"Stop watching"_s) + u' ' +
           DisplayPath::of(root.info.url) + u'?';
}

void FoldersSettings::askToStop(const Library::Root& root)
{
    // Closing comes first: the old dialog's finished handler resets `m_stopping`, which would wipe
    // the new folder if that were set before.
    if (m_stopDialog) m_stopDialog->close();
    m_stopping = root;
    const auto link = followedLink(root);
    auto* dialog = new QMessageBox(this);
    dialog->setObjectName(u"stopDialog"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(stopTitle(root));
    dialog->setText(stopTitle(root));
    dialog->setInformativeText(
        link ? u"Its link in "_s + DisplayPath::of(link->first.info.url) +
                   u" is no longer followed. Nothing in either folder changes."_s
             : u"Quorlen forgets this folder and its projects. Nothing in the folder changes."_s);
    QPushButton* confirm =
        dialog->addButton(link ? u"Stop Following"_s : u"Stop Watching"_s, QMessageBox::AcceptRole);
    confirm->setObjectName(u"confirmStop"_s);
    QPushButton* cancel = dialog->addButton(QMessageBox::Cancel);
    cancel->setObjectName(u"cancelStop"_s);
    // Enter on the open dialog cancels, so stopping takes a deliberate choice.
    dialog->setDefaultButton(cancel);
    connect(dialog, &QMessageBox::finished, this, [this, dialog, confirm] {
        // Cancel, Escape and closing the window all finish without this button, and then only the
        // pending folder is cleared.
        const bool stop = dialog->clickedButton() == confirm;
        // Copied out before the reset: `stopWatching` takes a reference and resets the member
        // itself.
        const std::optional<Library::Root> folder = m_stopping;
        m_stopping.reset();
        if (stop && folder) stopWatching(*folder);
    });
    m_stopDialog = dialog;
    dialog->open();
}

void FoldersSettings::stopWatching(const Library::Root& root)
{
    // The name goes only once the library no longer lists the folder: a stop that fails
    // keeps it. Noted first, since the library may answer before the call returns.
    m_forgetting.insert(root.info.id);
    // A folder that came through a link is stopped by unfollowing that link in its holder; any
    // other is removed by its id.
    if (const auto link = followedLink(root)) {
        OffThread::answered(m_library.unfollow(link->second, link->first), this,
                            [this](const std::optional<QString>& sentence) {
                                m_linkProblem = sentence;
                                refresh();
                            });
    } else {
        m_library.remove(root.info.id);
    }
    m_stopping.reset();
    // Read after the library's calls, since an immediate answer may already have moved the
    // navigation. The page is left without waiting for a later one.
    const SettingsNav::Place& place = m_nav.current();
    if (place.pane == SettingsTab::folders && place.folder == root.info.id) m_nav.leavePage();
}

// Builds the row's context menu under `parent`; the caller decides when it is deleted.
QMenu* FoldersSettings::menu(const Library::Root& root, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(u"folderMenu"_s);
    if (root.info.hasConfig) {
        const QUrl config = Library::configUrl(root.info.url);
        menu->addAction(u"Open .quorlen.toml"_s, this,
                        [this, config] { m_hooks.openFile(config); });
    }
    // The folder is captured as a copy, since the library's list may change while the menu is
    // open.
    menu->addAction(u"Stop Watching\u2026"_s, this, [this, root] { askToStop(root); });
    return menu;
}

// True as soon as one address is a local file, before it is known whether any is a folder. Dropped
// plain files are therefore accepted, then left out.
bool FoldersSettings::drop(const QList<QUrl>& urls)
{
    QList<QUrl> local;
    for (const QUrl& url : urls)
        if (url.isLocalFile()) local << url;
    if (local.isEmpty()) return false;
    // Which of them are folders is asked off this thread; the folders among them are added.
    OffThread::then(
        this,
        [local] {
            QList<QUrl> folders;
            for (const QUrl& url : local)
                if (QFileInfo(url.toLocalFile()).isDir()) folders << url;
            return folders;
        },
        [this](const QList<QUrl>& folders) {
            // Back on this thread, where the library is called. No name comes with a drop, unlike
            // with the chooser.
            if (!folders.isEmpty()) m_library.add(folders, true, std::nullopt);
        });
    return true;
}

void FoldersSettings::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the presence of addresses is checked while dragging; whether they are local waits for
    // the drop.
    if (m_faces->currentWidget() == m_list && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void FoldersSettings::dropEvent(QDropEvent* event)
{
    // Checked again, as a folder's page may have opened during the drag.
    if (m_faces->currentWidget() != m_list) return;
    if (drop(event->mimeData()->urls())) event->acceptProposedAction();
}

void FoldersSettings::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // An unfold request made before the pane was first shown is answered now, once; later ones
    // come through the signal.
    if (m_shownOnce) return;
    m_shownOnce = true;
    unfoldChanged();
}

void FoldersSettings::unfoldChanged()
{
    if (m_nav.unfold() != soleFolder) return;
    // Cleared before the other checks, so that a request is used up even when it opens nothing. If
    // clearing it signals again, the nested call stops at the test above.
    m_nav.setUnfold(std::nullopt);
    const SettingsNav::Place& place = m_nav.current();
    if (place.pane != SettingsTab::folders || place.folder) return;
    const auto& roots = m_library.roots();
    // Only a sole folder is opened from the list; with none or several there is no single page to
    // choose, and the list stays.
    if (roots.size() != 1) return;
    m_nav.swap(SettingsNav::Place{SettingsTab::folders, std::nullopt, roots.front().info.id});
}

void FoldersSettings::rootsChanged()
{
    QStringList ids;
    for (const Library::Root& root : m_library.roots()) ids << root.info.id;
    // The signal may come without a change in which folders there are; nothing below applies then.
    // Order counts as a change here, which does no harm.
    if (ids == m_ids) return;
    m_ids = ids;
    // Drops the kept names of stopped folders that are really gone. With a and b noted and b and c
    // listed, a's name is removed, while b stays noted until it goes too.
    for (auto it = m_forgetting.begin(); it != m_forgetting.end();) {
        if (ids.contains(*it)) {
            ++it;
            continue;
        }
        auto names = m_preferences.folderNames();
        // The preferences are written only when there was a name to remove.
        if (names.remove(*it) > 0) m_preferences.setFolderNames(names);
        it = m_forgetting.erase(it);
    }
    const SettingsNav::Place& place = m_nav.current();
    // Covers a shown folder that vanished in any way, not only through this pane's stop button.
    if (place.pane == SettingsTab::folders && place.folder && !ids.contains(*place.folder))
        m_nav.leavePage();
}

}  // namespace quorlen
