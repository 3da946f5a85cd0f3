#include "Shell/DockPanel.h"

#include "Clipboard/ClipboardController.h"
#include "Clipboard/ClipboardView.h"
#include "Clipboard/ClipboardViewList.h"
#include "Clipboard/CopyDetails.h"
#include "Clipboard/SavedCard.h"
#include "Clipboard/TriageCard.h"
#include "FileManagerReveal.h"
#include "Open/Opener.h"
#include "Panel/Clickable.h"
#include "Rows/SquashNoticeLine.h"
#include "Rows/SquashNotices.h"
#include "Shell/ClipboardTab.h"
#include "TaskRows/TasksItemActions.h"
#include "Tasks/TasksController.h"
#include "Today/FocusViewsFactory.h"
#include "Today/TodaysFocus.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The buttons of a tile's open block that show, by their spoken names, with where a click on
// each lands and, for a check box, whether it is checked.
QJsonArray controls(QWidget* block)
{
    QJsonArray shown;
    if (!block) return shown;
    for (auto* control : block->findChildren<QAbstractButton*>()) {
        if (!control->isVisible()) continue;
        const auto* clickable = qobject_cast<Clickable*>(control);
        const QPoint at = control->mapToGlobal(control->rect().center());
        QJsonObject one{{u"name"_s, clickable ? clickable->spokenName() : control->text()},
                        {u"at"_s, QJsonArray{at.x(), at.y()}}};
        if (control->isCheckable()) one.insert(u"checked"_s, control->isChecked());
        shown.append(one);
    }
    return shown;
}

}  // namespace

// The Clipboard tab's page: the view over the controller, with the pieces other parts of the
// panel draw above its list, and the tab's keys sent to it while it shows.
QWidget* DockPanel::clipboardView(QWidget* parent)
{
    ClipboardView::Sources sources;
    ClipboardTab* tab = m_clipboardTab;
    sources.place = [tab] { return tab->scope(); };
    sources.isSite = [this](const RootPath& place) {
        const auto snapshot = m_library.snapshot();
        return snapshot && std::ranges::any_of(snapshot->sites(), [&](const HugoSite& site) {
                   return site.ref == place;
               });
    };
    TasksController* tasks = m_tasks.get();
    PanelState* state = m_state.get();
    TasksItemActions* actions = m_itemActions.get();
    sources.todaysFocus = [tasks, state, actions](QWidget* head) -> QWidget* {
        return new TodaysFocus(*state, *tasks, FocusViewsFactory::make(*tasks, *actions, state),
                               head);
    };
    sources.projectCard = [this](const RootPath& project, QWidget* head) {
        return projectCard(project, head);
    };
    sources.squashNotice = [this](QWidget* head) -> QWidget* {
        return new SquashNoticeLine(SquashNotices::Kind::copies, *m_notices, m_clock, head);
    };
    ClipboardController* clipboard = m_clipboard.get();
    // A copied file shows selected in the file manager, or its folder opens where none answers.
    auto reveal = std::make_shared<std::unique_ptr<FileManagerReveal>>();
    clipboard->revealFile = [reveal, clipboard](const QUrl& file) {
        if (!*reveal) *reveal = std::make_unique<FileManagerReveal>();
        const QUrl above = QUrl::fromLocalFile(QFileInfo(file.toLocalFile()).absolutePath());
        QPointer<ClipboardController> still(clipboard);
        (*reveal)->show(file, [above, still](bool shown) {
            if (!shown && still) still->openFolder(above);
        });
    };
    // The saved sections of the place; the card's heading opens the reference file.
    Opener* opener = &m_opener;
    sources.savedCard = [clipboard, opener](const RootPath& place,
                                            std::vector<ReferenceFile::Item> items, bool allCopies,
                                            QWidget* into) -> QWidget* {
        return new SavedCard(
            place, std::move(items), allCopies, *clipboard,
            [opener](const RootPath& file) { opener->open(file, std::nullopt, std::nullopt); },
            into);
    };
    sources.details = [clipboard, tab, tasks](const ClipboardEntry& entry,
                                              QWidget* block) -> QWidget* {
        CopyDetails::Context context;
        context.scope = tab->scope();
        context.isFocus = [tasks](const RootPath& file) {
            return tasks->focusQueue().isFocusFile(file);
        };
        context.hidden = [clipboard] { return clipboard->hiddenTransforms(); };
        context.openLink = [clipboard](const QUrl& url) { clipboard->openLink(url); };
        context.triageCard = [](const ClipboardEntry& copy, ClipboardController& controller,
                                QWidget* into) -> QWidget* {
            return new TriageCard(copy, controller, into);
        };
        return new CopyDetails(entry, *clipboard, std::move(context), block);
    };
    auto* view = new ClipboardView(*m_state, *m_clipboard, m_preferences, m_clock,
                                   std::move(sources), parent);
    QPointer<ClipboardView> shown(view);
    tab->viewKeys = [shown](const QKeyEvent& event) { return shown && shown->keyPressed(event); };
    tab->enterView = [shown] { return shown && shown->enterList(); };
    // The tiles on screen, top to bottom, with their state line and where a click would land.
    tab->viewStatus = [shown](QJsonObject& status) {
        if (!shown || !shown->isVisible() || !shown->list()) return;
        QJsonArray tiles;
        for (ClipRow* tile : shown->list()->tiles()) {
            if (!tile->isVisible()) continue;
            const QPoint at = tile->mapToGlobal(QPoint(tile->width() / 2, 10));
            tiles.append(QJsonObject{{u"text"_s, tile->accessibleName()},
                                     {u"line"_s, tile->accessibleDescription()},
                                     {u"open"_s, tile->isOpen()},
                                     {u"at"_s, QJsonArray{at.x(), at.y()}},
                                     {u"controls"_s, controls(tile->openBlock())}});
        }
        status.insert(u"copyTiles"_s, tiles);
    };
    return view;
}

}  // namespace quorlen
