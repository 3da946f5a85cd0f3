/*
 * Shows the chips of an open copy above its preview and passes clicks on to the controller. set()
 * takes each new state of the copy: it works out the chips, rebuilds their row only when they
 * differ, and updates the preview in place. A click changes nothing in this widget directly; its
 * effect appears with the next set(). The handlers hold the copy's id and a guarded pointer to the
 * controller, and look the copy up when they run.
 */
#include "Clipboard/TransformChips.h"

#include "Clipboard/Chip.h"
#include "Clipboard/ChipFlow.h"
#include "Clipboard/ClipboardController.h"
#include "Clipboard/Preview.h"
#include "Panel/Metrics.h"

#include <QMenu>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

TransformChips::TransformChips(const ClipboardEntry& entry, ClipboardController& clipboard,
                               std::function<ClipTransformSet()> hidden, PreviewText::Open open,
                               QWidget* parent)
    : QWidget(parent),
      m_entry(entry),
      m_clipboard(clipboard),
      m_hidden(std::move(hidden)),
      m_open(std::move(open))
{
    setObjectName(u"transformChips"_s);
    // The column must exist before set(), which adds the chip row and the preview through
    // layout().
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Metrics::scaled(10));
    set(entry);
}

void TransformChips::set(const ClipboardEntry& entry)
{
    // Stored before buildChips(), which takes the id for its handlers from m_entry.
    m_entry = entry;
    const ClipTransformSet hidden = m_hidden ? m_hidden() : ClipTransformSet();
    const bool shows = TransformChipList::showsChips(entry, hidden);
    const auto specs =
        shows ? TransformChipList::chips(entry, hidden) : std::vector<TransformChipList::Chip>();
    // The first call builds a row even for no chips, so m_chipHost is never null below. Later,
    // equal chips keep their widgets, and with them focus and hover.
    if (!m_chipHost || specs != m_specs) buildChips(specs);
    m_chipHost->setVisible(shows);

    const bool original = m_clipboard.showsOriginal().contains(entry.id);
    const QString text = original ? entry.original : m_clipboard.result(entry);
    const bool mono = TransformChipList::mono(entry, hidden, original);
    const QUuid id = entry.id;
    QPointer<ClipboardController> clipboard(&m_clipboard);
    auto toggle = [clipboard, id] {
        // Reads the state at the time of the click, so it flips what holds then and not what held
        // when the preview was set.
        if (clipboard) clipboard->setShowsOriginal(id, !clipboard->showsOriginal().contains(id));
    };
    if (!m_preview) {
        m_preview = new Preview(text, original, mono, toggle, m_open, this);
        m_preview->setObjectName(u"copyPreview"_s);
        layout()->addWidget(m_preview);
    } else {
        m_preview->set(text, original, mono, toggle);
    }
    m_preview->setVisible(shows);
}

void TransformChips::buildChips(const std::vector<TransformChipList::Chip>& specs)
{
    m_specs = specs;
    QWidget* old = m_chipHost;
    auto* host = new QWidget(this);
    host->setObjectName(u"transformChipRow"_s);
    auto* flow = new ChipFlow(Metrics::scaled(6), false, Metrics::scaled(80), host);
    flow->setContentsMargins(0, 0, 0, 0);
    m_chips.clear();
    QPointer<ClipboardController> clipboard(&m_clipboard);
    const QUuid id = m_entry.id;
    // The actions find the copy as it is when clicked.
    const auto current = [clipboard, id]() -> std::optional<ClipboardEntry> {
        if (!clipboard) return std::nullopt;
        // The copy is returned by value, so it stays valid if the controller changes its list.
        // When it has been removed the result is none and the click does nothing.
        for (const ClipboardEntry& entry : clipboard->entries())
            if (entry.id == id) return entry;
        return std::nullopt;
    };
    // A local copy for the menu handler to capture in place of `this`; the hidden set itself is
    // asked for when the menu is made.
    const auto hidden = m_hidden;
    for (const TransformChipList::Chip& spec : specs) {
        // Each chip gets one of these two and the other stays empty: a menu when the chip opens
        // one, an action otherwise.
        Chip::Menu menu;
        std::function<void()> action;
        if (spec.kind == TransformChipList::Chip::Kind::qa) {
            action = [clipboard, current] {
                if (const auto entry = current()) clipboard->toggleQA(*entry);
            };
        } else if (spec.opensMenu) {
            menu = [clipboard, current, hidden]() -> std::unique_ptr<QMenu> {
                const auto entry = current();
                if (!entry) return nullptr;
                return clipboard->formatMenu(*entry,
                                             TransformChipList::offeredFormats(
                                                 *entry, hidden ? hidden() : ClipTransformSet()));
            };
        } else {
            action = [clipboard, current, transform = spec.transform] {
                if (const auto entry = current()) clipboard->toggle(transform, *entry);
            };
        }
        auto* chip = new Chip(spec.title, spec.on, std::move(menu), std::move(action), host);
        flow->addWidget(chip);
        m_chips.push_back(chip);
    }
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (old) {
        // replaceWidget() returns the old row's layout item, which now belongs to the caller.
        // Deleting it leaves the old widget alive.
        delete column->replaceWidget(old, host);
        // A child added to a widget already on screen stays hidden until it is shown.
        host->show();
        old->hide();
        // Deleted later because a rebuild may come from a click on one of the old chips, which
        // must live until its handler has returned.
        old->deleteLater();
    } else {
        // Index 0 keeps the chips above the preview.
        column->insertWidget(0, host);
    }
    m_chipHost = host;
}

int TransformChips::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

}  // namespace quorlen
