// A copy's transform choices: the chips, the format menu and opening a copy's tile.
#include "Clipboard/ClipboardController.h"

#include <QActionGroup>
#include <QPointer>

namespace quorlen {

// The pointer leads into the history's list, so use it at once and don't keep it across a change
// of the entries. Null when the copy is gone, which callers must expect: the entry they hold may
// be an older copy of it.
ClipboardController::Entry* ClipboardController::stored(const QUuid& id)
{
    const auto found = std::ranges::find(m_history.entries, id, &Entry::id);
    return found == m_history.entries.end() ? nullptr : &*found;
}

// Each transform choice ends here, so that a copy showing its original switches to the result the
// user just asked for.
void ClipboardController::showResult(const QUuid& id)
{
    m_showsOriginal.remove(id);
    changed();
}

void ClipboardController::setShowsOriginal(const QUuid& id, bool original)
{
    // Without a real change there is no redraw.
    if (original == m_showsOriginal.contains(id)) return;
    if (original)
        m_showsOriginal.insert(id);
    else
        m_showsOriginal.remove(id);
    changed();
}

// Changes the stored copy, not the one passed in, which only supplies the id.
void ClipboardController::toggle(ClipTransform transform, const Entry& entry)
{
    Entry* copy = stored(entry.id);
    if (!copy) return;
    if (transform == ClipTransform::unindent && copy->on.contains(ClipTransform::unindent)) {
        // Clicking Unindent again steps through its modes; back at the analysed one it is off.
        const UnindentMode next = copy->unindent.next();
        // If the analysis picked A and the modes run A, B, C, the clicks on a lit chip lead to B,
        // then C, then back to A and off. The mode is stored in either case, so the next switch-on
        // starts at A again.
        if (next == copy->analysis.unindent) copy->on.erase(ClipTransform::unindent);
        copy->unindent = next;
    } else {
        copy->on = ClipTransforms::toggling(transform, copy->on);
    }
    showResult(entry.id);
}

// Selects rather than toggles: a format that is already on is left alone, since toggling would
// turn it off.
void ClipboardController::setFormat(ClipTransform format, const Entry& entry)
{
    Entry* copy = stored(entry.id);
    if (!copy) return;
    if (!copy->on.contains(format)) copy->on = ClipTransforms::toggling(format, copy->on);
    showResult(entry.id);
}

// Erasing a format that isn't on does nothing, so all of them can be erased without a check; other
// transforms stay on.
void ClipboardController::formatOff(const Entry& entry)
{
    Entry* copy = stored(entry.id);
    if (!copy) return;
    for (const ClipTransform format : ClipTransforms::formats()) copy->on.erase(format);
    showResult(entry.id);
}

// Builds a new menu that the caller owns. The ticks show the entry as it was passed in, while the
// actions look the stored copy up again when triggered, so a copy removed while the menu is open
// is left out without harm.
std::unique_ptr<QMenu> ClipboardController::formatMenu(const Entry& entry,
                                                       const std::vector<ClipTransform>& offered)
{
    auto menu = std::make_unique<QMenu>();
    const QPointer<ClipboardController> self(this);
    // Each list is one choice among its entries, and reads as such: a format or none, one style.
    auto* formats = new QActionGroup(menu.get());
    formats->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    auto* styles = new QActionGroup(menu.get());
    const auto add = [&](const QString& title, std::optional<bool> checked,
                         std::function<void(ClipboardController&)> run,
                         QActionGroup* group = nullptr) {
        QAction* item = menu->addAction(title);
        // An entry without a `checked` value, such as Off, is a plain command and joins no group.
        if (checked) {
            item->setCheckable(true);
            item->setChecked(*checked);
            if (group) group->addAction(item);
        }
        // The action is also the connection's context, so the connection ends with the menu; the
        // QPointer covers a controller that goes first.
        connect(item, &QAction::triggered, item, [self, run = std::move(run)] {
            if (self) run(*self);
        });
    };
    // A single format is no choice, so the list appears only from two on.
    const bool listed = offered.size() >= 2;
    if (listed)
        for (const ClipTransform format : offered)
            add(
                ClipTransforms::title(format), entry.on.contains(format),
                [format, entry](ClipboardController& c) { c.setFormat(format, entry); }, formats);
    // The style matters only to Markdown output, so its section appears only while that format is
    // on.
    if (entry.on.contains(ClipTransform::markdown)) {
        if (listed) menu->addSeparator();
        menu->addSection(QStringLiteral("Markdown Style"));
        const MarkdownStyle current = markdownStyle();
        for (const MarkdownStyle::Value style : MarkdownStyle::allCases())
            add(
                MarkdownStyle(style).title(), style == current,
                [style, entry](ClipboardController& c) {
                    // The style is the controller's setting, not this copy's own; afterwards the
                    // copy shows its result in the new style.
                    c.setMarkdownStyle(style);
                    ++c.m_styleChanges;
                    c.showResult(entry.id);
                },
                styles);
    }
    menu->addSeparator();
    add(QStringLiteral("Off"), std::nullopt,
        [entry](ClipboardController& c) { c.formatOff(entry); });
    return menu;
}

void ClipboardController::toggleRow(const Entry& entry)
{
    // A form or refusal belongs to the tile that was open: opening, closing or switching tiles
    // leaves none behind to show up again on a later open.
    if (m_refusal || m_capturing || m_saving || m_savingToPost) {
        m_refusal.reset();
        m_capturing.reset();
        m_saving.reset();
        m_savingToPost.reset();
        emit savingChanged();
    }
    // Opening a tile replaces the one that was open, and toggling the open tile closes it.
    setExpanded(m_history.expanded == entry.id ? std::nullopt : std::optional(entry.id));
    // The first toggle ends the copy's unopened state; later ones find it cleared and announce
    // nothing more.
    if (Entry* copy = stored(entry.id); copy && copy->unopened) {
        copy->unopened = false;
        changed();
    }
}

}  // namespace quorlen
