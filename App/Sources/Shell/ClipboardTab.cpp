/*
 * Connects the Clipboard tab of the panel to the ClipboardController, which holds the copies and
 * the open one. wired sets the controller's callbacks, makes the tab and sets the first state of
 * the watch; after that shown and hidden start and stop it with the panel. Most of the overrides
 * ask the controller and answer whether they did something, so that the caller can try the next
 * candidate. What needs the drawn view goes through callbacks that may be unset.
 */
#include "Shell/ClipboardTab.h"

#include "Clipboard/ClipboardController.h"
#include "Clipboard/ClipboardServices.h"
#include "Model/Preferences.h"
#include "Panel/PanelState.h"
#include "Rows/SquashNotices.h"

#include <QCursor>
#include <QDir>
#include <QJsonObject>
#include <QMenu>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace quorlen {

ClipboardTab::ClipboardTab(ClipboardController& clipboard, QObject* parent)
    : PanelTab(parent), m_clipboard(clipboard)
{
}

// The callbacks keep references to the arguments, so the preferences, the state and the tasks tab
// must live as long as the controller may call them. Preferences are read at each call, and a
// changed setting therefore counts without wiring again.
std::unique_ptr<ClipboardTab> ClipboardTab::wired(ClipboardController& clipboard,
                                                  SquashNotices& notices, Preferences& preferences,
                                                  PanelState& state, PanelTab& tasksTab)
{
    clipboard.setNotices(&notices);
    clipboard.keepImages = [&preferences] { return preferences.keepImages(); };
    clipboard.keepCopiesClosed = [&preferences] { return preferences.keepCopiesClosed(); };
    clipboard.schedule = [&preferences] { return preferences.squashCopies(); };
    clipboard.hiddenTransforms = [&preferences] { return preferences.hiddenTransforms(); };
    // The image folder set for a site in Settings › Sites decides where Save to Post puts images.
    clipboard.imageFolder = [&preferences](const RootPath& site) -> std::optional<QString> {
        // The local copy keeps the iterator valid until the value has been copied into the result.
        // A site without a folder of its own gives none.
        const auto folders = preferences.imageFolders();
        const auto found = folders.constFind(site);
        if (found == folders.constEnd()) return std::nullopt;
        return *found;
    };
    // An open save-to-post form shows its plan again when the setting changes.
    QObject::connect(&preferences, &Preferences::imageFoldersChanged, &clipboard,
                     &ClipboardController::imageRulesChanged);
    clipboard.settings = [&preferences] {
        ClipboardEntry::Inputs inputs;
        inputs.unindentByDefault = preferences.unindentByDefault();
        inputs.unindentMode = preferences.unindentMode();
        inputs.linkParameters = preferences.linkParameters();
        return inputs;
    };
    clipboard.home = QDir::homePath();
    // An empty scope title means every copy and gives none; any other title is looked up by the
    // tasks tab. The controller and the tab share this one function, so they agree on the project
    // shown.
    const auto shownScope = [&state, &tasksTab]() -> std::optional<RootPath> {
        const QString title = state.scope(PanelState::Tab::clipboard);
        return title.isEmpty() ? std::nullopt : tasksTab.placeOf(title);
    };
    clipboard.currentProject = shownScope;
    // The handler already there is copied before it is replaced, and gets each kind but copies.
    // Without it, undo of the other kinds would be lost once this tab is wired.
    auto before = notices.undoPart;
    notices.undoPart = [&clipboard, before](SquashNotices::Kind kind,
                                            const SquashNotices::Part& part) {
        if (kind == SquashNotices::Kind::copies)
            clipboard.undo(part.copies);
        else if (before)
            before(kind, part);
    };
    auto tab = std::make_unique<ClipboardTab>(clipboard);
    tab->scope = shownScope;
    // Built hidden: the watch runs only when copies are kept while the panel is closed.
    if (preferences.keepCopiesClosed())
        clipboard.start();
    else
        clipboard.stop();
    // This slot acts only when the setting is switched on, and then starts the watch at once. With
    // the tab as context, the connection ends when the tab is deleted.
    QObject::connect(&preferences, &Preferences::keepCopiesClosedChanged, tab.get(),
                     [&clipboard, &preferences] {
                         if (preferences.keepCopiesClosed()) clipboard.start();
                     });
    return tab;
}

void ClipboardTab::shown()
{
    m_clipboard.start();
}

void ClipboardTab::hidden()
{
    m_clipboard.stop();
}

std::vector<PanelState::Tab> ClipboardTab::tabs() const
{
    return {PanelState::Tab::clipboard};
}

bool ClipboardTab::cancel()
{
    // Answering false with nothing open lets Escape go on to the next thing it could close.
    if (!m_clipboard.expanded()) return false;
    m_clipboard.setExpanded(std::nullopt);
    return true;
}

bool ClipboardTab::undo()
{
    return m_clipboard.undo();
}

bool ClipboardTab::copy()
{
    const auto open = m_clipboard.expanded();
    if (!open) return false;
    const auto& entries = m_clipboard.entries();
    // The open id may belong to an entry that is no longer in the list; then nothing is copied and
    // the key stays unused.
    const auto found = std::ranges::find(entries, *open, &ClipboardController::Entry::id);
    if (found == entries.end()) return false;
    // A copy shown as its questions with something answered copies its answers.
    const bool answered = found->qa && found->questions &&
                          std::ranges::any_of(found->answers, [](const auto& answer) {
                              return !answer.second.isEmpty();
                          });
    if (answered)
        m_clipboard.copyAnswers(*found);
    else
        m_clipboard.copy(*found);
    return true;
}

bool ClipboardTab::listKey(const QKeyEvent& event)
{
    return viewKeys && viewKeys(event);
}

bool ClipboardTab::enterList()
{
    return enterView && enterView();
}

void ClipboardTab::addMenuItems(QMenu& menu)
{
    // The tab's items go in a group of their own above "Quit Quorlen", which stays last.
    QAction* before = nullptr;
    const QList<QAction*> actions = menu.actions();
    // The entry is found by the text AppMenu gives it, so the two must change together. Without a
    // match, before stays null and the items go to the end of the menu.
    if (!actions.isEmpty() && actions.back()->text() == u"Quit Quorlen"_s) {
        before = actions.back();
        // When a separator already stands above the quit entry, the items go in front of it and a
        // second one is put above them. "Help, separator, Quit" becomes "Help, separator, Squash,
        // Transform, separator, Quit".
        if (actions.size() > 1 && actions[actions.size() - 2]->isSeparator())
            before = actions[actions.size() - 2];
        menu.insertSeparator(before);
    }

    auto* squash = new QAction(u"Squash Clipboard Copies"_s, &menu);
    // The scope is read once, so the entry squashes the copies it was enabled for, even if the
    // panel shows another project by the time it is clicked.
    const std::optional<RootPath> shown = scope();
    squash->setEnabled(!m_clipboard.entriesIn(shown).empty());
    connect(squash, &QAction::triggered, this, [this, shown] { m_clipboard.squash(shown); });
    menu.insertAction(before, squash);

    // Returns with the squash entry already in place; only the submenu depends on the callback.
    if (!transformClipboard) return;
    auto* transforms = new QMenu(u"Transform Clipboard"_s, &menu);
    transforms->setAccessibleName(transforms->title());
    for (const auto& [name, transform] : ClipboardServices::entries()) {
        QAction* entry = transforms->addAction(name);
        connect(entry, &QAction::triggered, this, [this, transform] {
            // The menu is gone by now; the words go where the pointer left it.
            if (const auto error = transformClipboard(transform))
                QToolTip::showText(QCursor::pos(), *error);
        });
    }
    menu.insertMenu(before, transforms);
}

QStringList ClipboardTab::stateKeys() const
{
    // The tab names no stored keys, so a reset of the panel has nothing of its own to remove here.
    return {};
}

void ClipboardTab::reset() {}

void ClipboardTab::leave() {}

void ClipboardTab::addStatus(QJsonObject& status) const
{
    status.insert(QStringLiteral("copies"), static_cast<qint64>(m_clipboard.entries().size()));
    // Missing values still get their keys, as an empty string here and as -1 below, so a reader of
    // the status finds the same fields each time.
    status.insert(QStringLiteral("latestCopy"), m_clipboard.latest().value_or(QString()));
    status.insert(QStringLiteral("clipboardLookedAt"), m_clipboard.lookedAt().value_or(-1));
    status.insert(QStringLiteral("openCopy"), m_clipboard.expanded().has_value());
    if (viewStatus) viewStatus(status);
}

std::optional<RootPath> ClipboardTab::placeOf(const QString& title) const
{
    return m_clipboard.placeNamed(title);
}

std::optional<QString> ClipboardTab::scopeAt(const RootPath& place) const
{
    // The reverse of placeOf: the first scope filed under that place gives its name, and a place
    // without copies' scope gives none.
    for (const ClipboardController::Scope& scope : m_clipboard.scopes())
        if (scope.place == place) return scope.name;
    return std::nullopt;
}

}  // namespace quorlen
