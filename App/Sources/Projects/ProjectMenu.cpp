/*
 * Builds the project menu and its "Open With" submenu as plain values, with no widgets involved.
 * The caller supplies the facts and, through them, the title of the open entry, which openTitle()
 * can word.
 */
#include "Projects/ProjectMenu.h"
#include "Panel/PlatformWording.h"

#include "Open/Editor.h"

using namespace Qt::StringLiterals;

namespace quorlen::ProjectMenu {

std::vector<Entry> entries(const Facts& facts)
{
    std::vector<Entry> made;
    if (facts.focused)
        made.push_back({Action::removeFocus, u"Remove Focus"_s});
    else
        made.push_back({Action::focus, u"Focus Project"_s});
    made.push_back(Entry::separator());
    made.push_back({Action::open, facts.openTitle});
    made.push_back({Action::openWith, u"Open With"_s});
    made.push_back({Action::reveal, PlatformWording::showInFolder()});
    made.push_back(Entry::separator());
    made.push_back({Action::info, u"Project Info"_s});
    made.push_back({Action::rename, u"Rename\u2026"_s});
    // At most one of these closing entries appears, and the tour wins when both facts hold. The
    // separator is added inside each branch so that the menu never ends with one.
    if (facts.tour) {
        made.push_back(Entry::separator());
        made.push_back({Action::removeTour, u"Remove Tour\u2026"_s});
    } else if (facts.canStopPromotion) {
        made.push_back(Entry::separator());
        made.push_back({Action::stopTreating, u"Stop Treating as Project"_s});
    }
    return made;
}

QString openTitle(const std::vector<EditorResolver::Choice>& choices)
{
    // Only the first choice counts; a later one that names an editor does not change the title.
    if (!choices.empty() && choices.front().editor)
        return u"Open in "_s + name(*choices.front().editor);
    return u"Open"_s;
}

std::vector<AppLine> openWithLines(qsizetype apps)
{
    std::vector<AppLine> made;
    for (qsizetype index = 0; index < apps; ++index) {
        // Three applications give 0, separator, 1, 2; a single one gets no separator, and zero
        // gives an empty list.
        if (index == 1) made.push_back({});
        made.push_back({index});
    }
    return made;
}

}  // namespace quorlen::ProjectMenu
