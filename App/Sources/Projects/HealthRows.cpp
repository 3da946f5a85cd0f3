/*
 * Draws a project's flags as rows that open on a click and offer choices. rebuild() is the one
 * path to the screen: it discards the rows, takes the flags and their tasks from the cache and
 * builds a block for each. Clicks and answers change the open rows, the pending question or the
 * refusal, then call rebuild(), which leaves those three as they are. The choices are worked out
 * from that state both when drawn and when chosen by title, so the two agree.
 */
#include "Projects/HealthRows.h"

#include "Cards/ChoiceRow.h"
#include "Model/Library.h"
#include "Panel/ChromeLook.h"
#include "Panel/Clickable.h"
#include "Panel/Metrics.h"
#include "Panel/Typeface.h"
#include "Projects/ActivityBars.h"
#include "Projects/HealthActions.h"
#include "Projects/HealthDot.h"
#include "Snapshot/IndexSnapshot.h"
#include "Tasks/TaskIntents.h"
#include "Tasks/WhenAnswered.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The 7-point dot in a flag's tone.
class ToneDot final : public QWidget {
public:
    ToneDot(Palette::Name tone, QWidget* parent) : QWidget(parent), m_tone(tone)
    {
        setFixedSize(Metrics::scaled(7, 13), Metrics::scaled(7, 13));
        // Lets a click on the dot reach the header beneath it, which does the toggling.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        // The colour is looked up at each paint, whereas label() fixes its colour when the label
        // is made.
        painter.setBrush(chromeColor(*this, m_tone));
        painter.drawEllipse(QRectF(rect()));
    }

private:
    Palette::Name m_tone;
};

QLabel* label(const QString& text, Palette::Name colour, QWidget* parent, bool wraps)
{
    auto* made = new QLabel(text, parent);
    made->setFont(Typeface::sized(12));
    made->setWordWrap(wraps);
    // Keeps Qt from reading a file name or message that looks like markup as rich text.
    made->setTextFormat(Qt::PlainText);
    QPalette colours = made->palette();
    colours.setColor(QPalette::WindowText, chromeColor(*parent, colour));
    made->setPalette(colours);
    return made;
}

QString lastComponent(const QString& path)
{
    return path.section(u'/', -1);
}

}  // namespace

HealthRows::HealthRows(RootPath project, Sources sources, bool leavesOutRecency, QWidget* parent)
    : QWidget(parent),
      m_project(std::move(project)),
      m_sources(std::move(sources)),
      m_leavesOutRecency(leavesOutRecency)
{
    setObjectName(u"healthRows"_s);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(Metrics::scaled(4, 13));
    // With this view as the receiver, Qt drops the connection when the view is destroyed.
    connect(&m_sources.library, &Library::snapshotChanged, this, &HealthRows::rebuild);
    rebuild();
}

// The pointer leads into m_shown, so it must not be used after rebuild(), which clears that list.
const HealthFlag* HealthRows::flagOf(const QString& id) const
{
    for (const HealthFlag& flag : m_shown)
        if (flag.id == id) return &flag;
    return nullptr;
}

// Relies on m_shown and m_tracked having the same order; an unknown id and an untracked flag both
// give nothing.
std::optional<IndexedItem> HealthRows::trackedOf(const QString& id) const
{
    for (std::size_t index = 0; index < m_shown.size(); ++index)
        if (m_shown[index].id == id && index < m_tracked.size()) return m_tracked[index];
    return std::nullopt;
}

// Only one refusal is held at a time, with the id of the flag it belongs to.
std::optional<QString> HealthRows::refusal(const QString& id) const
{
    if (m_refusal && m_refusal->first == id) return m_refusal->second;
    return std::nullopt;
}

Clickable* HealthRows::header(const QString& id) const
{
    // Null for an id that is not drawn, and also once the header has been deleted, as the map
    // holds QPointers.
    return m_headers.value(id);
}

QString HealthRows::headerText(const QString& id) const
{
    return m_headerTexts.value(id);
}

// The first case that fits decides: a tracking task offers only opening it, a pending question
// offers only its two answers, and otherwise the kind of flag chooses. Recency has no choices of
// its own.
std::vector<HealthRows::Choice> HealthRows::choices(const HealthFlag& flag,
                                                    const std::optional<IndexedItem>& tracked) const
{
    // The choices run later, from a click on this view's own buttons.
    auto* rows = const_cast<HealthRows*>(this);
    const QString id = flag.id;
    const QString tasksName = lastComponent(m_sources.actions.newTasksFile(m_project).file.path);
    if (tracked) {
        // The actions hold copies of the item, flag and names, since they run after the references
        // passed in may have gone.
        const IndexedItem item = *tracked;
        return {{u"Open "_s + lastComponent(item.item.path), u"Open the task that tracks this"_s,
                 [rows, item] {
                     rows->m_sources.intents.open(RootPath{item.root, item.item.path},
                                                  qsizetype(item.item.line) + 1, item.item.anchor);
                 }}};
    }
    // m_creating holds a single id, so asking the question for one flag withdraws it from another.
    if (m_creating == id)
        return {{u"Cancel"_s, std::nullopt,
                 [rows] {
                     rows->m_creating.reset();
                     rows->rebuild();
                 }},
                {u"Create "_s + tasksName, std::nullopt, [rows, flag] {
                     rows->m_creating.reset();
                     rows->addTask(flag, true);
                 }}};
    const Choice add{u"Add Task"_s, u"Add a task for this to the project's task file"_s,
                     [rows, flag] {
                         // Asked at the click and not when drawn, so a task file made in the
                         // meantime is noticed. Without one, this only raises the question, and
                         // the task waits for the "Create" answer.
                         if (!rows->m_sources.actions.newTasksFile(rows->m_project).exists) {
                             rows->m_creating = flag.id;
                             rows->rebuild();
                             return;
                         }
                         rows->m_creating.reset();
                         rows->addTask(flag, false);
                     }};
    if (const auto* drift = std::get_if<HealthFlag::Drift>(&flag.kind)) {
        const QString doc = drift->doc;
        return {{u"Open "_s + lastComponent(doc), std::nullopt,
                 [rows, doc] {
                     rows->m_sources.intents.open(RootPath{rows->m_project.root, doc});
                 }},
                add,
                {u"Mark Reviewed"_s, u"Mark the doc reviewed, so this clears"_s, [rows, id, doc] {
                     rows->run(id, rows->m_sources.actions.markReviewed(doc, rows->m_project));
                 }}};
    }
    if (const auto* setup = std::get_if<HealthFlag::SetupFile>(&flag.kind)) {
        const QString file = setup->file;
        // Goes straight to the library and not through run(), so it has no refusal to show; the
        // rows follow when the library signals a new snapshot.
        return {{u"Ignore"_s, u"Stop flagging this file"_s,
                 [rows, file] { rows->m_sources.library.hideSetupFile(file, rows->m_project); }},
                add};
    }
    return {};
}

QStringList HealthRows::choiceTitles(const QString& id) const
{
    QStringList titles;
    if (const HealthFlag* flag = flagOf(id))
        for (const Choice& choice : choices(*flag, trackedOf(id))) titles << choice.title;
    return titles;
}

void HealthRows::choose(const QString& id, const QString& title)
{
    const HealthFlag* flag = flagOf(id);
    if (!flag) return;
    for (const Choice& choice : choices(*flag, trackedOf(id)))
        if (choice.title == title) {
            // The action may call rebuild(), which empties m_shown and leaves `flag` dangling, so
            // nothing may use it afterwards and the method returns at once.
            const auto action = choice.action;
            action();
            return;
        }
}

void HealthRows::toggle(const QString& id)
{
    // remove() returns false when the id was not in the set, so a closed row is opened and an open
    // one is closed.
    if (!m_open.remove(id)) m_open.insert(id);
    // Closing a row withdraws its question.
    if (m_creating == id && !m_open.contains(id)) m_creating.reset();
    rebuild();
}

void HealthRows::addTask(const HealthFlag& flag, bool creating)
{
    run(flag.id, m_sources.actions.addHealthTask(flag, m_project, creating));
}

// Redraws twice: at once, to clear the old refusal and any answered question, and again when the
// action has finished, whether or not it was refused.
void HealthRows::run(const QString& id, QFuture<std::optional<RefusalText>> action)
{
    m_refusal.reset();
    rebuild();
    // Becomes null if the view is destroyed before the answer arrives.
    const QPointer<HealthRows> self(this);
    whenAnswered(std::move(action), this, [self, id](std::optional<RefusalText> refused) {
        if (!self) return;
        if (refused) self->m_refusal = std::pair{id, refused->message};
        self->rebuild();
    });
}

// Builds the header of one row and, if the row is open, its details. `health` may be null and
// serves only the activity bars.
QWidget* HealthRows::block(const HealthFlag& flag, const std::optional<IndexedItem>& tracked,
                           const ProjectHealth* health)
{
    auto* made = new QWidget(this);
    auto* column = new QVBoxLayout(made);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Metrics::scaled(4, 13));

    auto* head = new Clickable(made, Clickable::Form::view);
    head->setObjectName(u"healthRow:"_s + flag.id);
    head->setToolTip(u"Click for more"_s);
    const QString text =
        tracked ? flag.label + u" · task in "_s + lastComponent(tracked->item.path) : flag.label;
    head->setAccessibleName(text);
    auto* line = new QHBoxLayout(head);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Metrics::scaled(7, 13));
    line->addWidget(new ToneDot(HealthDot::tone(flag.tone), head), 0, Qt::AlignVCenter);
    QLabel* title = label(text, tracked ? Palette::Name::dim : Palette::Name::text, head, false);
    // As with the dot, clicks on the text must reach the header; the bars are set the same way.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(title, 1);
    if (flag.isRecency() && health && !health->span.slotList.empty()) {
        line->addSpacing(Metrics::scaled(8, 13));
        auto* bars = new ActivityBars(health->span, true, false, head);
        bars->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(bars);
    }
    // A copy for the click handler, which outlives the `flag` reference.
    const QString id = flag.id;
    connect(head, &QAbstractButton::clicked, this, [this, id] { toggle(id); });
    column->addWidget(head);
    // Recorded before the return for closed rows, so header() and headerText() know those as well.
    m_headers.insert(id, head);
    m_headerTexts.insert(id, text);

    // A closed row ends here. A refusal that arrives for it is kept and appears once the row is
    // opened, unless another action clears it first.
    if (!m_open.contains(id)) return made;
    auto* details = new QWidget(made);
    details->setObjectName(u"healthDetails:"_s + id);
    auto* inner = new QVBoxLayout(details);
    inner->setContentsMargins(Metrics::scaled(14, 13), 0, 0, 0);
    inner->setSpacing(Metrics::scaled(4, 13));
    if (flag.detail) inner->addWidget(label(*flag.detail, Palette::Name::faint, details, true));
    if (m_creating == id) {
        const QString file = lastComponent(m_sources.actions.newTasksFile(m_project).file.path);
        QLabel* ask = label(m_sources.projectName(m_project) + u" has no "_s + file +
                                u". Create it, with this task?"_s,
                            Palette::Name::dim, details, true);
        ask->setObjectName(u"createQuestion"_s);
        inner->addWidget(ask);
    }
    if (const auto refused = refusal(id)) {
        QLabel* shown = label(*refused, Palette::Name::terracotta, details, true);
        shown->setObjectName(u"healthRefusal"_s);
        inner->addWidget(shown);
    }
    // The namespace is needed, as plain Choice means this class's own struct here.
    std::vector<quorlen::Choice> answers;
    for (const Choice& choice : choices(flag, tracked))
        answers.push_back({choice.title, choice.action, true, choice.help, {}});
    if (!answers.empty()) inner->addWidget(new ChoiceRow(std::move(answers), true, details));
    column->addWidget(details);
    return made;
}

void HealthRows::rebuild()
{
    m_headers.clear();
    m_headerTexts.clear();
    // takeAt() gives null once the layout is empty, which ends the loop.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            // rebuild() often runs inside the click of a button it removes, so deletion waits for
            // the event loop; deleting at once would destroy an object still in use. Hiding makes
            // the old row vanish meanwhile.
            widget->deleteLater();
        }
        // takeAt() hands over the layout item, which is separate from its widget and must be
        // deleted here.
        delete item;
    }
    const auto snapshot = m_sources.library.snapshot();
    // Without a snapshot the lists are emptied too, so flags() and the choices do not describe
    // rows that are gone.
    if (!snapshot) {
        m_shown.clear();
        m_tracked.clear();
        return;
    }
    const ProjectFlags::Entry& entry = m_cache.of(snapshot, m_project, m_sources.actions.stored(),
                                                  m_sources.dates(), m_sources.clock.now(), true);
    m_shown.clear();
    m_tracked.clear();
    // Both lists skip recency together, so their indexes stay matched. With recency, drift and
    // setup flags and recency left out, drift is at 0 and setup at 1 in each.
    for (std::size_t index = 0; index < entry.flags.size(); ++index) {
        if (m_leavesOutRecency && entry.flags[index].isRecency()) continue;
        m_shown.push_back(entry.flags[index]);
        m_tracked.push_back(index < entry.tracked.size() ? entry.tracked[index] : std::nullopt);
    }
    const auto health = snapshot->health().constFind(m_project);
    // Null when the snapshot has no health for this project.
    const ProjectHealth* shownHealth = health != snapshot->health().cend() ? &*health : nullptr;
    for (std::size_t index = 0; index < m_shown.size(); ++index)
        m_column->addWidget(block(m_shown[index], m_tracked[index], shownHealth));
    // Hides the whole view when there is no flag, so it takes no room in its owner's layout.
    setVisible(!m_shown.empty());
}

}  // namespace quorlen
