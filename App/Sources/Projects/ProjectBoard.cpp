/*
 * Builds the Today tab's board of projects as widgets and keeps it in step with its sources. A
 * change in the library, the search or one of the watched preferences runs rebuild, which throws
 * the old widgets away, lets ProjectBoardModel decide the rows and the note, and lays out new
 * ones. Opening the quiet fold does not rebuild: toggleQuiet moves the existing Reveal through
 * placeQuiet. The member pointers refer to the widgets of the latest rebuild, while m_quietOpen
 * outlives them and carries the fold's state over.
 */
#include "Projects/ProjectBoard.h"

#include "Cards/SuggestionCard.h"
#include "Model/Clock.h"
#include "Model/Library.h"
#include "Model/Preferences.h"
#include "Panel/MotionEnvironment.h"
#include "Panel/Palette.h"
#include "Panel/PanelState.h"
#include "Panel/Tween.h"
#include "Projects/BoardRow.h"
#include "Projects/ProjectLooks.h"
#include "Projects/ProjectSuggestionCard.h"
#include "Projects/QuietFold.h"
#include "TaskRows/Reveal.h"
#include "Today/EmptyNote.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace quorlen {

namespace {

constexpr int kCardRadius = 12;
constexpr int kCardSpace = 4;
constexpr int kFoldInset = 12;

// The raised card the rows stand on.
class RowsCard final : public QWidget {
public:
    explicit RowsCard(QWidget* parent) : QWidget(parent) { setObjectName(u"boardCard"_s); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The colour is looked up at each paint from the current palette, so a change between
        // light and dark needs no rebuild.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kCardRadius, kCardRadius);
        painter.fillPath(path, Palette::raised(Look::of(palette(), false)));
    }
};

// Makes a plain widget with a tight vertical layout and hands the layout back through `made`, so
// the caller can fill it without a cast.
QWidget* column(QWidget* parent, QVBoxLayout** made)
{
    auto* widget = new QWidget(parent);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    *made = layout;
    return widget;
}

}  // namespace

ProjectBoard::ProjectBoard(Sources sources, QWidget* parent)
    : QWidget(parent), m_sources(std::move(sources))
{
    setObjectName(u"projectBoard"_s);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    const auto later = [this] { rebuild(); };
    Library& library = m_sources.library;
    // Each signal rebuilds the whole board at once; nothing is gathered or compared first. The
    // sources are held by reference, so they must outlive the board.
    for (auto signal : {&Library::snapshotChanged, &Library::catchingUpChanged})
        connect(&library, signal, this, later);
    connect(&m_sources.state, &PanelState::queryChanged, this, later);
    for (auto signal : {&Preferences::quietModeChanged, &Preferences::suggestProjectsChanged,
                        &Preferences::staleDaysChanged, &Preferences::dateStyleChanged,
                        &Preferences::relativeWithinChanged})
        connect(&m_sources.preferences, signal, this, later);
    rebuild();
}

ProjectBoard::~ProjectBoard() = default;

BoardRow* ProjectBoard::makeRow(const ProjectBoardRow& row, const FriendlyDate& dates,
                                const QDateTime& now, const SearchQuery& search, QWidget* parent)
{
    auto* made = new BoardRow(row, dates, now, search, parent);
    PanelState* state = &m_sources.state;
    // The click takes a copy of the name, because the row data it comes from is a local of rebuild
    // and is gone by the time of a click.
    connect(made, &QAbstractButton::clicked, this,
            [state, name = row.name] { state->setScope(name); });
    return made;
}

void ProjectBoard::rebuild()
{
    // The tween goes first: its callback writes to m_quietRows, which is about to be replaced, and
    // a late step would move the new rows from the old course.
    m_motion.reset();
    // takeAt gives up the layout item but not its widget, so both are disposed of here. The widget
    // is hidden at once and deleted later, since a rebuild may start from a signal of one of these
    // very widgets.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // The old widgets live on until the event loop deletes them, so the pointers are cleared now;
    // branches below that build nothing then leave null, which the accessors test for.
    m_card = nullptr;
    m_fold = nullptr;
    m_quietRows = nullptr;
    m_note = nullptr;
    m_cards.clear();

    Library& library = m_sources.library;
    Preferences& preferences = m_sources.preferences;
    const auto snapshot = library.snapshot();
    ProjectBoardModel::Input input{snapshot != nullptr, library.catchingUp(),
                                   m_sources.state.query(), preferences.quietMode(),
                                   preferences.suggestProjects()};
    const SearchQuery search(input.query);
    std::vector<ProjectBoardRow> rows;
    QSet<RootPath> quiet;
    if (snapshot) {
        // Static, because `scopes` is bound by reference and needs an empty list that outlasts
        // this statement when no scope source is given.
        static const std::vector<TaskList::NamedScope> none;
        const std::vector<TaskList::NamedScope>& scopes =
            m_sources.scopes ? m_sources.scopes(snapshot) : none;
        ProjectLooks& looks = m_sources.looks;
        ProjectLooks::Keys keys(library);
        rows = ProjectBoardModel::rows(*snapshot, scopes, search,
                                       [&](const RootPath& project, const ProjectHealth* health) {
                                           // A project without health or without a known last
                                           // activity has nothing that could be news, so the looks
                                           // are not asked.
                                           if (!health || !health->lastActivity) return false;
                                           // No looks for a project of an unknown folder: they
                                           // would all share one key.
                                           const auto key = keys.of(project);
                                           return key && looks.hasNews(*key, health);
                                       });
        // The quiet set is fetched only when the fold can show. While searching, matching quiet
        // projects stay among the others, so a hit is not hidden behind the fold.
        if (input.quietMode && search.isEmpty() && m_sources.quiet) quiet = m_sources.quiet();
    }
    const ProjectBoardModel::Content content =
        ProjectBoardModel::content(input, std::move(rows), quiet);

    const FriendlyDate dates(preferences.dateStyle(), preferences.relativeWithin(),
                             Calendar::current(), QLocale());
    const QDateTime now = m_sources.clock.now();
    // Rows win over the note, and both can be missing: while the library is catching up with no
    // projects and no search, the model gives no note and this part stays empty.
    if (!content.active.empty() || !content.quiet.empty()) {
        m_card = new RowsCard(this);
        auto* layout = new QVBoxLayout(m_card);
        layout->setContentsMargins(0, kCardSpace, 0, kCardSpace);
        layout->setSpacing(0);
        for (const ProjectBoardRow& row : content.active)
            layout->addWidget(makeRow(row, dates, now, search, m_card));
        if (!content.quiet.empty()) {
            // The count on the fold is that of the quiet rows listed, not the size of the quiet
            // set, which may name projects that have no row.
            m_fold = new QuietFold(int(content.quiet.size()), m_quietOpen, m_card);
            connect(m_fold, &QAbstractButton::clicked, this, [this] { toggleQuiet(); });
            auto* inset = new QHBoxLayout;
            inset->setContentsMargins(kFoldInset, 0, kFoldInset, 0);
            inset->addWidget(m_fold);
            layout->addLayout(inset);
            QVBoxLayout* quietColumn = nullptr;
            QWidget* quietRows = column(nullptr, &quietColumn);
            quietRows->setObjectName(u"quietRows"_s);
            for (const ProjectBoardRow& row : content.quiet)
                quietColumn->addWidget(makeRow(row, dates, now, search, quietRows));
            // The new Reveal starts at the end state of m_quietOpen, so a rebuild in the middle of
            // a movement finishes it at once instead of starting it again.
            m_quietRows = new Reveal(m_quietOpen ? 1 : 0, m_card);
            m_quietRows->setContent(quietRows);
            m_quietRows->setVisible(m_quietOpen);
            layout->addWidget(m_quietRows);
        }
        m_column->addWidget(m_card);
    } else if (content.note) {
        m_note = new EmptyNote(*content.note, std::nullopt, this);
        m_column->addWidget(m_note);
    }
    // Shown now rather than on the layout's next turn, so the board is whole when built.
    for (QWidget* part : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!part->testAttribute(Qt::WA_WState_ExplicitShowHide)) part->show();
    // These cards are added after the loop that shows the board's direct children, so each one is
    // shown by itself. That loop passes over the old widgets because hide() has marked them as
    // explicitly hidden.
    if (content.suggestions && snapshot)
        for (const ProjectSuggestion& suggestion : snapshot->suggestions()) {
            SuggestionCard* card =
                ProjectSuggestionCard::make(suggestion, *snapshot, library, this);
            m_cards.push_back(card);
            m_column->addWidget(card);
            card->show();
        }
}

// Puts the quiet rows at one point of the movement. At zero or below they are hidden outright, so
// that the folded rows take no part in the layout.
void ProjectBoard::placeQuiet(double openness)
{
    if (!m_quietRows) return;
    m_quietRows->setVisible(openness > 0);
    m_quietRows->setFraction(openness);
}

void ProjectBoard::toggleQuiet()
{
    // The state is flipped before anything is looked up, so it holds for the next rebuild even
    // when there is no fold now.
    m_quietOpen = !m_quietOpen;
    if (m_fold) m_fold->setOpen(m_quietOpen);
    if (!m_quietRows) return;
    const MotionEnvironment::Motion motion = MotionEnvironment::of(this);
    const double to = m_quietOpen ? 1 : 0;
    if (motion.reduced) {
        m_motion.reset();
        placeQuiet(to);
        return;
    }
    // The movement starts from what is uncovered now, so a click midway turns it round smoothly:
    // folding from 0.6, a spring value of 0.5 gives 0.6 + (0 - 0.6) × 0.5 = 0.3.
    const double from = quietOpenness();
    m_motion = std::make_unique<Tween>(
        motion.timers, Tween::springDuration, Tween::spring(),
        [this, from, to](double value) { placeQuiet(from + (to - from) * value); });
}

double ProjectBoard::quietOpenness() const
{
    // Hidden rows count as folded whatever fraction the Reveal still holds. isHidden looks at the
    // widget's own flag, so the answer is right even while the board itself is not on screen.
    if (!m_quietRows || m_quietRows->isHidden()) return 0;
    return m_quietRows->fraction();
}

bool ProjectBoard::moving() const
{
    // A finished tween stays in m_motion until the next toggle or rebuild, so holding one does not
    // yet mean movement.
    return m_motion && m_motion->running();
}

std::vector<BoardRow*> ProjectBoard::rows() const
{
    std::vector<BoardRow*> found;
    if (!m_card) return found;
    // The search goes down through the whole card. Rows in the quiet column have another parent
    // than m_card, so they are listed even when folded; a row directly on the card is left out if
    // hidden.
    for (BoardRow* row : m_card->findChildren<BoardRow*>())
        if (!row->isHidden() || row->parentWidget() != m_card) found.push_back(row);
    return found;
}

std::optional<QString> ProjectBoard::note() const
{
    if (!m_note) return std::nullopt;
    return m_note->text();
}

std::vector<SuggestionCard*> ProjectBoard::suggestionCards() const
{
    return m_cards;
}

}  // namespace quorlen
