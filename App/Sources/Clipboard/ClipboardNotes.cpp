/*
 * Decides what the clipboard list shows in each state: the access card, the footer, the notes for
 * empty lists and which block fills the page. The functions keep no state of their own and work
 * from their arguments. content ties them together by choosing between the saved items, the list
 * and a note, and filtered tells it whether an empty list means no match or no copies at all.
 */
#include "Clipboard/ClipboardNotes.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace quorlen::ClipboardNotes {

// seen matters only for the ask setting, where the card goes away once it was seen; a denial shows
// its card every time.
Card card(Access access, bool seen)
{
    switch (access) {
        case Access::alwaysDeny:
            return Card::denied;
        case Access::ask:
            return seen ? Card::none : Card::asks;
        case Access::standard:
        case Access::alwaysAllow:
            break;
    }
    return Card::none;
}

// The empty word for no place makes emptyNote choose its general sentences.
QString scopeWord(bool hasPlace, bool isSite)
{
    if (!hasPlace) return {};
    return isSite ? u"site"_s : u"project"_s;
}

bool filtered(PanelState::ClipShow show, const QString& query)
{
    return show != PanelState::ClipShow::all || !query.isEmpty();
}

// Keeping copies while closed is only promised when access is always allowed; under any other
// setting keepClosed has no effect on the text.
QString footer(bool keepClosed, Access access)
{
    if (access == Access::alwaysAllow) {
        if (keepClosed)
            return u"Text copied to the clipboard shows here, with the panel open or closed."_s;
        return u"Text copied to the clipboard shows here while the panel is open. Turn on Keep "
               u"copies while the panel is closed in Settings \u203A Clipboard."_s;
    }
    return u"Text copied to the clipboard shows here while the panel is open."_s;
}

// A typed query wins over the kind filter, as the search may be what left the list empty.
QString filteredNote(PanelState::ClipShow show, const QString& query)
{
    if (query.isEmpty()) {
        if (show == PanelState::ClipShow::qa) return u"No copies with questions."_s;
        if (show == PanelState::ClipShow::links) return u"No copies with links or file paths."_s;
    }
    return u"No copies match."_s;
}

QString emptyNote(bool keepClosed, Access access, const QString& word)
{
    // Both conditions are needed: keepClosed with access set to ask still gives the notes for an
    // open panel.
    const bool always = keepClosed && access == Access::alwaysAllow;
    if (always) {
        if (!word.isEmpty())
            return u"Text copied to the clipboard while this "_s + word +
                   u" is in view shows here."_s;
        return u"Text copied to the clipboard shows here, with the panel open or closed."_s;
    }
    if (!word.isEmpty())
        return u"Text copied to the clipboard while this "_s + word +
               u" is in view shows here. Copies made while the panel is closed aren't kept."_s;
    return u"Text copied to the clipboard shows here, on any tab, while the panel is open."_s;
}

QString savedNote(const QString& query)
{
    if (query.isEmpty())
        return u"Nothing saved here yet. Save as Reference on a copy keeps it in REFERENCE.md."_s;
    return u"No saved items match."_s;
}

// The order of the checks matters. Saved items come first, as they do not depend on the copies.
// With no copies but one waiting, the list shows just the waiting row; under a filter the same
// state gives the no-match note, since a waiting row cannot be tested against it.
Content content(const Inputs& inputs)
{
    if (inputs.show == PanelState::ClipShow::saved) return {Content::Block::saved, {}, false};
    const bool narrowed = filtered(inputs.show, inputs.query);
    if (inputs.copies > 0) return {Content::Block::list, {}, inputs.waiting && !narrowed};
    if (narrowed) return {Content::Block::note, filteredNote(inputs.show, inputs.query), false};
    if (inputs.waiting) return {Content::Block::list, {}, true};
    return {Content::Block::note, emptyNote(inputs.keepClosed, inputs.access, inputs.word), false};
}

// The first copy gets a divider only when the waiting row stands above it.
bool dividerBefore(qsizetype index, bool waitingRow)
{
    return index > 0 || waitingRow;
}

std::vector<ReferenceFile::Item> matching(const std::vector<ReferenceFile::Item>& items,
                                          const QString& query)
{
    static const QRegularExpression spaces(u"\\s+"_s,
                                           QRegularExpression::UseUnicodePropertiesOption);
    const QStringList terms = query.toLower().split(spaces, Qt::SkipEmptyParts);
    if (terms.isEmpty()) return items;
    std::vector<ReferenceFile::Item> kept;
    for (const ReferenceFile::Item& item : items) {
        // The line break keeps title and text apart: terms hold no white space, so title "ab" and
        // text "cd" are not found by "bc".
        const QString haystack = (item.title + u'\n' + item.text).toLower();
        if (std::ranges::all_of(terms,
                                [&](const QString& term) { return haystack.contains(term); }))
            kept.push_back(item);
    }
    return kept;
}

}  // namespace quorlen::ClipboardNotes
