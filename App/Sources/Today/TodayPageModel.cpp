/*
 * Turns one Input into the Parts that a page draws. make settles the whole-page cases first, then
 * works out the effective show once and derives the head, the cards and the body from it, asking
 * note for words when the body falls to the group lines. The two string builders give identities
 * to compare, and Grown compares against the lineView one to tell whether its extra lines belong
 * to the list being drawn.
 */
#include "Today/TodayPageModel.h"

#include "Model/SearchQuery.h"

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

using Show = PanelState::TodayShow;

// The parsed query decides, not the raw text, so make and note agree on what counts as a search.
bool searching(const TodayPageModel::Input& input)
{
    return !SearchQuery(input.query).isEmpty();
}

QString word(bool value)
{
    return value ? u"true"_s : u"false"_s;
}

}  // namespace

// The scope decides here, not the tab: a Tasks tab on the today scope follows todayShow too, while
// on other scopes todayShow is ignored.
PanelState::TodayShow TodayPageModel::effectiveShow(const Input& input)
{
    if (input.scope.kind == TaskListScope::Kind::today) return input.todayShow;
    return input.showsSnoozed ? Show::snoozed : Show::all;
}

std::optional<QString> TodayPageModel::note(const Input& input, PanelState::TodayShow show)
{
    const Shape& shape = input.shape;
    const bool search = searching(input);
    // Quiet and folded groups count as content: with groups 0 and foldedGroups 2 the list is not
    // empty and gets none of the wordings below.
    if (shape.groups == 0 && shape.quietGroups == 0 && shape.foldedGroups == 0) {
        // An empty list may only be waiting for folders still being read.
        if (!search && input.catchingUp) return std::nullopt;
        // The order matters: a search that finds nothing under the top show reads as a failed
        // search, not as a lack of #p0 and #p1.
        if (search) return u"No matching tasks."_s;
        if (show == Show::top) return u"Nothing is #p0 or #p1."_s;
        if (show == Show::fresh) return u"Nothing new or changed since this morning."_s;
        if (input.scope.kind == TaskListScope::Kind::today)
            return u"Nothing for today. Today lists your focus, #p0 and #p1, and lines added or "
                   u"changed in the last two days."_s;
        return u"Nothing to do here."_s;
    }
    if (show == Show::all && input.scope.kind == TaskListScope::Kind::today && !search &&
        shape.filledFromRecent)
        return u"Little is new yet, so these are from your most recently changed files."_s;
    return std::nullopt;
}

TodayPageModel::Parts TodayPageModel::make(const Input& input)
{
    Parts parts;
    // nothingGranted wins over onBoard, and both leave show at its default of all. The reading
    // page already carries the effective show.
    if (input.nothingGranted) {
        parts.page = Page::noFolders;
        return parts;
    }
    if (input.onBoard) {
        parts.page = Page::board;
        return parts;
    }
    parts.show = effectiveShow(input);
    if (!input.hasList) {
        parts.page = Page::reading;
        return parts;
    }
    const bool onToday = input.tab == PanelState::Tab::today;
    const bool search = searching(input);
    const bool project = input.scope.kind == TaskListScope::Kind::project;
    const bool all = parts.show == Show::all;
    // A picked project fills the body only under the all show and without a search, so choosing
    // drafts or typing a query brings the list and its selection back.
    parts.projectPage = onToday && input.picked && all && !search;
    parts.listSelection = !parts.projectPage;

    if ((onToday && input.picked) || project)
        parts.focus = Focus::todaysFocus;
    else if (input.focusLeadShows)
        parts.focus = Focus::focusLead;
    parts.todayLines = onToday && !parts.projectPage && all && !search && !input.quietMode;
    if (input.showsTasks && !search && all && !parts.projectPage) {
        // Off the Today tab, a project scope with a tally and no chosen file swaps the progress
        // line for its count, or for nothing if the project has its own focus. Choosing a file
        // brings the line back.
        if (!onToday && !input.file && project && input.hasTally)
            parts.progress = input.projectHasFocus ? Progress::none : Progress::projectCount;
        else
            parts.progress = Progress::progressLine;
    }
    parts.todayNotices = onToday;

    parts.interrupted = !search;
    parts.cardGroup = all && !search;
    parts.p0Card = parts.cardGroup && input.shape.hasP0;
    parts.tagCards = parts.cardGroup && !project && input.hasSnapshot;
    parts.testFolders = all && !search && project && input.hasTestFolders;

    if (parts.projectPage) {
        parts.main = Main::projectPage;
        return parts;
    }
    switch (parts.show) {
        case Show::drafts:
            parts.main = Main::drafts;
            return parts;
        case Show::stale:
            parts.main = Main::stale;
            return parts;
        case Show::snoozed:
            parts.main = Main::snoozed;
            return parts;
        case Show::fresh:
            // Without an unsnoozed group, fresh leaves the switch and is drawn as group lines like
            // all, top and projects, so it can still get a note.
            if (input.shape.hasUnsnoozed) {
                parts.main = Main::fresh;
                return parts;
            }
            break;
        case Show::all:
        case Show::top:
        case Show::projects:
            break;
    }
    parts.main = Main::groupLines;
    parts.note = note(input, parts.show);
    return parts;
}

QString TodayPageModel::lineView(PanelState::Tab tab, const QString& scopeTitle,
                                 const QString& query, const std::optional<ShowFile>& file,
                                 bool tasks, bool ideas, bool snoozed)
{
    const QStringList parts{PanelState::toRaw(tab),
                            scopeTitle,
                            query,
                            file ? toRaw(*file) : QString(),
                            word(tasks),
                            word(ideas),
                            word(snoozed)};
    return parts.join(QChar(0));
}

QString TodayPageModel::viewKey(PanelState::Tab tab, const QString& scopeTitle, bool tasks,
                                bool ideas, const QString& query,
                                const std::optional<ShowFile>& file, PanelState::TodayShow show)
{
    const QStringList parts{PanelState::toRaw(tab),
                            scopeTitle,
                            word(tasks),
                            word(ideas),
                            query,
                            file ? toRaw(*file) : QString(),
                            PanelState::toRaw(show)};
    return parts.join(u'|');
}

int TodayPageModel::Grown::limit(const QString& lineView) const
{
    // Growth counts for its own view alone: after grow(200, a) count is 120, so limit(a) is 200
    // and any other view gets 80.
    return (view == lineView ? count : 0) + first;
}

bool TodayPageModel::Grown::grow(int lines, const QString& lineView)
{
    const int wanted = std::max(0, lines - first);
    // Within the first lines any view draws them all already.
    if (wanted == 0) return false;
    // The same view does not shrink. A larger request from another view replaces the stored one,
    // and the earlier view is then back at 80.
    if (view == lineView && count >= wanted) return false;
    view = lineView;
    count = wanted;
    return true;
}

}  // namespace quorlen
