#pragma once

#include "Panel/PanelState.h"
#include "TaskList/ShowFile.h"
#include "TaskList/TaskListScope.h"

#include <QString>

#include <optional>

namespace quorlen {

// What the page of the Today and Tasks tabs shows, decided from plain values so that every
// choice of the page can be checked without a widget: which page, which parts of the fixed
// head, which cards and which main part of the scrolling body, and the note of an empty list.
struct TodayPageModel {
    enum class Page {
        noFolders,  // no watched folder with access: only a note with "Open Settings…"
        board,      // the Projects board
        reading,    // no snapshot yet: only "Reading your folders…"
        list,       // the list page of the scope
    };
    enum class Focus { none, todaysFocus, focusLead };
    enum class Progress { none, projectCount, progressLine };
    enum class Main { projectPage, drafts, stale, snoozed, fresh, groupLines };

    // The shape of the list the controller gave.
    struct Shape {
        qsizetype groups = 0;
        qsizetype quietGroups = 0;
        qsizetype foldedGroups = 0;
        bool filledFromRecent = false;
        bool hasP0 = false;
        bool hasUnsnoozed = false;  // a group of the block "unsnooze"
    };

    struct Input {
        PanelState::Tab tab = PanelState::Tab::today;
        TaskListScope scope = TaskListScope::today();
        PanelState::TodayShow todayShow = PanelState::TodayShow::all;
        bool showsSnoozed = false;
        bool showsTasks = true;
        QString query;
        std::optional<ShowFile> file;
        bool picked = false;  // a project picked on the Today tab
        bool onBoard = false;
        bool nothingGranted = false;
        bool hasList = true;
        bool catchingUp = false;
        bool quietMode = false;
        Shape shape;
        bool focusLeadShows = false;
        bool hasTally = false;         // the project scope's tally item
        bool projectHasFocus = false;  // the project scope has a focus of its own
        bool hasSnapshot = true;
        bool hasTestFolders = false;  // a suggestion for the project scope
    };

    struct Parts {
        Page page = Page::list;
        PanelState::TodayShow show = PanelState::TodayShow::all;
        bool projectPage = false;
        // Head.
        Focus focus = Focus::none;
        bool todayLines = false;
        Progress progress = Progress::none;
        bool todayNotices = false;  // the today and stale squash notices
        // Body.
        bool interrupted = false;
        bool cardGroup = false;  // the Obsidian hint, the #p0 card and the tag cards
        bool p0Card = false;
        bool tagCards = false;
        bool testFolders = false;
        Main main = Main::groupLines;
        std::optional<QString> note;  // the empty note above the group lines
        bool listSelection = true;    // the drawn list is the shown one with a selection

        bool operator==(const Parts&) const = default;
    };

    static Parts make(const Input& input);

    // The show choice in effect: Today's choice on the today scope, else snoozed or all.
    static PanelState::TodayShow effectiveShow(const Input& input);
    // The note of the default part: none while an empty list may still fill.
    static std::optional<QString> note(const Input& input, PanelState::TodayShow show);

    // The identity of the drawn lines: a change of it starts again at 80 lines.
    static QString lineView(PanelState::Tab tab, const QString& scopeTitle, const QString& query,
                            const std::optional<ShowFile>& file, bool tasks, bool ideas,
                            bool snoozed);
    // The view key the shown list is asked with.
    static QString viewKey(PanelState::Tab tab, const QString& scopeTitle, bool tasks, bool ideas,
                           const QString& query, const std::optional<ShowFile>& file,
                           PanelState::TodayShow show);

    // How far the drawn lines of one line view have grown beyond the first ones.
    struct Grown {
        static constexpr int first = 80;

        QString view;
        int count = 0;

        int limit(const QString& lineView) const;
        // Lets `lineView` draw at least `lines` lines; whether anything changed.
        bool grow(int lines, const QString& lineView);
    };

    static constexpr const char* noFoldersText = "Add a folder to see its tasks.";
    static constexpr const char* readingText = "Reading your folders…";
};

}  // namespace quorlen
