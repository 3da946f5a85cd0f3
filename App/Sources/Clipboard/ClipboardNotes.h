#pragma once

#include "Clipboard.h"
#include "Clipboard/ReferenceFile.h"
#include "Panel/PanelState.h"

#include <QString>

#include <optional>
#include <vector>

namespace quorlen {

// What the Clipboard tab says and which block it shows, worked out from the facts it reads each
// time it draws: the show choice, the search, the copies and the waiting copy, the setting that
// keeps copies while the panel is closed and the clipboard's access rule.
namespace ClipboardNotes {

using Access = Platform::Clipboard::Access;

// The card that explains clipboard access: none, the one for a denied clipboard, or the one for
// a system that asks each time (until the user dismissed it).
enum class Card { none, denied, asks };
Card card(Access access, bool seen);

// "site", "project" or nothing, for the tab's place.
QString scopeWord(bool hasPlace, bool isSite);

// Whether the list is narrowed: a show choice other than all, or a search.
bool filtered(PanelState::ClipShow show, const QString& query);

QString footer(bool keepClosed, Access access);
// The note of a narrowed list without copies.
QString filteredNote(PanelState::ClipShow show, const QString& query);
// The note of an empty list; `word` is the scope word, empty without a place.
QString emptyNote(bool keepClosed, Access access, const QString& word);
// The note of the saved view without items to show.
QString savedNote(const QString& query);

struct Inputs {
    PanelState::ClipShow show = PanelState::ClipShow::all;
    QString query;
    qsizetype copies = 0;  // the shown copies
    bool waiting = false;
    bool keepClosed = false;
    Access access = Access::alwaysAllow;
    QString word;  // the scope word
};

// The one content block the tab shows, and for a list whether it leads with the waiting row.
struct Content {
    enum class Block { saved, list, note };
    Block block = Block::note;
    QString note;  // the note's text, for a note
    bool waitingRow = false;
    bool operator==(const Content&) const = default;
};
Content content(const Inputs& inputs);

// Whether a divider stands before the copy at `index` of the list: before every copy but the
// first, and before the first too under the waiting row.
bool dividerBefore(qsizetype index, bool waitingRow);

// The saved items that hold every word of the search, each in the title, a newline and the
// text joined; all of them without a search.
std::vector<ReferenceFile::Item> matching(const std::vector<ReferenceFile::Item>& items,
                                          const QString& query);

}  // namespace ClipboardNotes

}  // namespace quorlen
