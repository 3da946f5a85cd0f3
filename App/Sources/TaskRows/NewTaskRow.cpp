/*
 * Runs the inline card that adds a task: its text, the file it goes to and the place in that file.
 * The constructor draws the card at once, then `readSections` reads the chosen file on a worker
 * thread, and `sectionsRead` picks a place and draws again. `submit` either asks before creating a
 * missing file or goes to `write`, whose answer shows a refusal, closes the row or clears it for
 * another task. The handlers change the members first and then call `render`, which builds a new
 * card around the same text field.
 */
#include "TaskRows/NewTaskRow.h"

#include "Mutations/NewTask.h"
#include "Panel/Metrics.h"
#include "Panel/PlatformWording.h"
#include "Panel/PopupMenu.h"
#include "Panel/Typeface.h"
#include "Rows/CardField.h"
#include "Rows/EditCard.h"
#include "Rows/GrowingField.h"
#include "Rows/QuietButton.h"
#include "Tasks/TaskIntents.h"
#include "Tasks/TasksDetail.h"
#include "Tasks/TasksEditors.h"
#include "Tasks/TasksState.h"
#include "Tasks/WhenAnswered.h"
#include "WorkPool.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QMenu>
#include <QMetaObject>
#include <QThreadPool>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

QString lastComponent(const QString& path)
{
    return path.section(u'/', -1);
}

// Reads a whole file as UTF-8; none when it cannot be read.
std::optional<QString> readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    // `readAll` returns what it got before a failure, so the error is checked to keep half a file
    // from being parsed as a whole one.
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return QString::fromUtf8(bytes);
}

}  // namespace

NewTaskRow::NewTaskRow(std::shared_ptr<const TaskList> list, const TaskList::Group& group,
                       NewTaskTarget target, TasksHandle tasks,
                       std::optional<TaskList::Section> here, std::optional<QString> phase,
                       QWidget* parent)
    : QWidget(parent),
      m_list(std::move(list)),
      m_group(group),
      m_target(std::move(target)),
      m_tasks(tasks),
      m_here(std::move(here)),
      m_phase(std::move(phase)),
      m_field(new CardField)
{
    setObjectName(u"newTaskRow"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Metrics::scaled(8), 0, Metrics::scaled(8), 0);
    layout->setSpacing(0);

    GrowingField& field = m_field->field();
    field.setPlaceholderText(u"New task"_s);
    field.setLabel(u"New task in "_s + m_group.title);
    field.setMono(false);
    field.setSelectsAll(false);
    // These callbacks hold a plain `this`: the row's destructor deletes the field, so they cannot
    // outlive the row.
    field.onSubmit = [this](bool again) { submit(again); };
    field.onCancel = [this] { close(); };
    field.onTextChanged = [this](const QString&) { textChanged(); };
    field.setFocusRequest(m_focus);

    // A row opened at a section of another file adds to that file.
    if (m_here && m_here->file != m_target.file) m_picked = m_here->file;
    // Draws the card before the file is read, so the field is there at once; the place may change
    // when the sections arrive.
    render();
    readSections();
}

NewTaskRow::~NewTaskRow()
{
    // The field outlives no card: take it back so it goes with the row, not twice.
    if (m_field) m_field->setParent(nullptr);
    delete m_field;
}

QString NewTaskRow::text() const
{
    return m_field->field().text();
}

std::vector<RootPath> NewTaskRow::others() const
{
    std::vector<RootPath> files;
    for (const RootPath& file : TasksEditors::taskFiles(m_group))
        if (file != m_target.file) files.push_back(file);
    return files;
}

std::optional<NewTask::Placement> NewTaskRow::hereHeading() const
{
    // The heading's line number means something only in its own file, so it stops being offered
    // once another file is chosen.
    if (!m_here || m_here->file != chosen() || !m_here->heading) return std::nullopt;
    const IndexedItem& heading = m_here->heading.get();
    return Placement::heading(heading.item.line, heading.item.text);
}

std::vector<NewTask::Placement> NewTaskRow::places() const
{
    std::vector<Placement> made;
    if (auto heading = hereHeading()) made.push_back(*heading);
    for (const QString& name : m_sections) made.push_back(Placement::section(name));
    return made;
}

bool NewTaskRow::canChoose() const
{
    // A picked file alone keeps the menu available, because the menu is the way back to the target
    // file.
    return !places().empty() || !others().empty() || m_picked.has_value();
}

// Shortens a path under the group's project or folder: with "apps/site", "apps/site/TASKS.md"
// becomes "TASKS.md". The added slash keeps "apps/site2/TASKS.md" whole, and a file under another
// root keeps its full path too.
QString NewTaskRow::name(const RootPath& file, const TaskList::Group& group)
{
    const std::optional<RootPath> place = group.project ? group.project : group.folder;
    if (!place || place->path.isEmpty() || place->root != file.root) return file.path;
    const QString lead = place->path + u'/';
    return file.path.startsWith(lead) ? file.path.mid(lead.size()) : file.path;
}

QString NewTaskRow::label(const Placement& placement, const std::optional<TaskList::Section>& here)
{
    switch (placement.kind) {
        case Placement::Kind::section:
            return placement.name;
        case Placement::Kind::heading: {
            // Tags are left out: "Login #ui" becomes "Login". A lone "#" stays, and a title made
            // only of tags is kept as it is, so the label does not end up empty.
            const QString title = here ? here->title : QString();
            QStringList words;
            for (const QString& word : title.split(u' ', Qt::SkipEmptyParts))
                if (!(word.startsWith(u'#') && word.size() >= 2)) words << word;
            return words.isEmpty() ? title : words.join(u' ');
        }
        case Placement::Kind::top:
            return u"Top of file"_s;
    }
    return {};
}

QString NewTaskRow::destination() const
{
    QString made = name(chosen(), m_group);
    // A file without sections shows only its name, as in "TASKS.md"; with sections, even the top
    // is spelled out.
    if (m_placement.kind != Placement::Kind::top || !m_sections.isEmpty())
        made += u" \u203A "_s + label(m_placement, m_here);
    return made;
}

QString NewTaskRow::note() const
{
    if (m_asking)
        return m_group.title + u" has no "_s + lastComponent(m_target.file.path) +
               u". Create it, with this task?"_s;
    switch (m_placement.kind) {
        case Placement::Kind::section:
            return u"Goes after "_s + m_placement.name + u"'s last open task."_s;
        case Placement::Kind::heading:
            return u"Goes after "_s + label(m_placement, m_here) + u"'s last open task."_s;
        case Placement::Kind::top:
            break;
    }
    return m_sections.isEmpty() ? u"Goes after the file's last open task."_s
                                : u"Goes after the open tasks above the first section."_s;
}

QString NewTaskRow::verb() const
{
    return m_asking ? u"Create "_s + lastComponent(m_target.file.path) : u"Add Task"_s;
}

bool NewTaskRow::canSubmit() const
{
    // The line held in `m_asking` has already been through `NewTask::line`, so it needs no second
    // check.
    if (m_asking) return true;
    return NewTask::line(text(), true).has_value();
}

// Replaces the whole card, but moves the one text field across, so the typed text survives. It may
// run from a click inside the old card, which therefore has to live until control is back in the
// event loop.
void NewTaskRow::render()
{
    QPointer<NewTaskRow> self(this);
    EditCard::Fields fields;
    fields.action = u"New task in"_s;
    fields.destination = destination();
    if (canChoose())
        fields.choose = [self](QWidget* at) {
            if (self) self->popMenu(at);
        };
    fields.chooseHelp = u"Choose where it goes"_s;
    fields.note = note();
    fields.warns = false;
    fields.verb = verb();
    if (!m_asking)
        fields.verbHelp = PlatformWording::hint(u"Add Task"_s, Qt::Key_Return) + u"; "_s +
                          PlatformWording::key(Qt::Key_Return, Qt::ControlModifier) +
                          u" adds another"_s;
    fields.canSubmit = canSubmit();
    if (m_refusal) fields.refusal = m_refusal->message;
    fields.cancel = [self] {
        if (self) self->cancel();
    };
    fields.submit = [self] {
        if (self) self->verbAction();
    };
    // Noted first, because taking the field out of its parent loses the focus; it is given back at
    // the end.
    const bool hadFocus = m_field->field().hasFocus();
    m_field->setParent(nullptr);
    fields.field = m_field;
    if (m_asking && !others().empty()) {
        auto* another = new QuietButton(u"Choose Another File\u2026"_s);
        another->setFont(Typeface::sized(12, QFont::Medium));
        another->setToolTip(u"Add the task to another file"_s);
        QObject::connect(another, &QuietButton::clicked, another, [self] {
            if (!self) return;
            self->m_asking.reset();
            self->render();
            // `render` has just replaced the card, so the menu hangs from the new card's chip.
            if (self->m_anchor) self->popMenu(self->m_anchor);
        });
        fields.choice = another;
    }
    auto* card = new EditCard(std::move(fields), this);
    if (m_card) {
        // `replaceWidget` hands back the old layout item, which the caller owns; the old card
        // itself is not deleted with it.
        delete layout()->replaceWidget(m_card, card);
        m_card->deleteLater();
        m_card->hide();
    } else {
        layout()->addWidget(card);
    }
    m_card = card;
    m_anchor = card->destinationChip();
    // Qt hides a widget when its parent changes, so the field has to be shown again.
    m_field->show();
    if (hadFocus) m_field->field().setFocus();
}

void NewTaskRow::textChanged()
{
    // New text makes the held line and the refusal out of date. The card is rebuilt only if one of
    // them was showing; otherwise a keystroke just updates the button.
    const bool was = m_asking || m_refusal;
    m_asking.reset();
    m_refusal.reset();
    if (was)
        render();
    else if (m_card)
        m_card->setCanSubmit(canSubmit());
}

void NewTaskRow::raiseFocus()
{
    // The number grows with each request, so a repeated request differs from the one before.
    m_field->field().setFocusRequest(++m_focus);
}

void NewTaskRow::readSections()
{
    // Each read gets its own number, and only the answer with the latest counts. If read 4 is
    // still under way when another file is chosen, read 5 starts and the answer to 4 is dropped.
    const qint64 generation = ++m_reads;
    m_read = false;
    const std::optional<QUrl> url = m_tasks.state().detail().url(chosen());
    if (!url) {
        // Without a URL the answer is given at once with no content, so a place is still picked
        // and the card drawn.
        sectionsRead(generation, std::nullopt);
        return;
    }
    QPointer<NewTaskRow> self(this);
    const QString path = url->toLocalFile();
    WorkPool::instance()->start([self, generation, path] {
        std::optional<QString> content = readWhole(path);
        // The worker touches only the path. The row is looked at back on the application's thread,
        // where it may have been destroyed meanwhile; posting to `qApp` works either way.
        QMetaObject::invokeMethod(
            qApp,
            [self, generation, content = std::move(content)]() mutable {
                if (self) self->sectionsRead(generation, std::move(content));
            },
            Qt::QueuedConnection);
    });
}

void NewTaskRow::sectionsRead(qint64 generation, std::optional<QString> content)
{
    if (generation != m_reads) return;
    m_sections = content ? NewTask::sections(*content) : QStringList();

    // The first match wins: the heading the row was opened at, the section for its phase, a
    // section with the title it was opened at, then the last place used in this file. The middle
    // two count only while the file it was opened at is chosen.
    std::optional<Placement> placement = hereHeading();
    const bool hereChosen = m_here && m_here->file == chosen();
    if (!placement && m_phase && hereChosen && content)
        if (auto name = NewTask::section(*m_phase, *content)) placement = Placement::section(*name);
    if (!placement && hereChosen && m_sections.contains(m_here->title))
        placement = Placement::section(m_here->title);
    if (!placement) placement = m_tasks.state().editors().lastPlacement(chosen());
    // A remembered section may be gone: with "Now" and "Later" in the file, a last place of "Done"
    // falls back to the top. An unreadable file has no sections, so any section falls back too.
    if (placement->kind == Placement::Kind::section && !m_sections.contains(placement->name))
        placement = Placement::top();
    m_placement = *placement;
    m_read = true;
    render();
}

void NewTaskRow::choose(const std::optional<RootPath>& picked)
{
    const RootPath before = chosen();
    m_picked = picked;
    raiseFocus();
    // The file is read again only if the choice really changed it; otherwise a redraw is enough.
    if (chosen() != before)
        readSections();
    else
        render();
}

std::unique_ptr<QMenu> NewTaskRow::choiceMenu()
{
    auto menu = std::make_unique<QMenu>();
    QPointer<NewTaskRow> self(this);
    const std::vector<Placement> shown = places();
    for (const Placement& place : shown) {
        QAction* action = menu->addAction(label(place, m_here));
        action->setCheckable(true);
        action->setChecked(place == m_placement);
        QObject::connect(action, &QAction::triggered, menu.get(), [self, place] {
            if (!self) return;
            self->m_placement = place;
            self->raiseFocus();
            self->render();
        });
    }
    std::vector<RootPath> files{m_target.file};
    for (const RootPath& other : others()) files.push_back(other);
    if (!shown.empty() && files.size() >= 2) menu->addSeparator();
    // Files are listed when there is a choice between them, or when there are no places, so the
    // menu is not left empty.
    if (files.size() >= 2 || shown.empty()) {
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPointSizeF(12);
        for (const RootPath& file : files) {
            QAction* action = menu->addAction(name(file, m_group));
            action->setFont(mono);
            action->setCheckable(true);
            action->setChecked(file == chosen());
            const bool target = file == m_target.file;
            QObject::connect(action, &QAction::triggered, menu.get(), [self, file, target] {
                // The target is stored as no pick at all, so `m_picked` is set only for another
                // file.
                if (self) self->choose(target ? std::nullopt : std::optional<RootPath>(file));
            });
        }
    }
    return menu;
}

void NewTaskRow::popMenu(QWidget* at)
{
    if (!at) return;
    PopupMenu::show(choiceMenu(), at->mapToGlobal(QPoint(0, at->height() + 4)));
}

void NewTaskRow::submit(bool again)
{
    // Remembered in a member because it is needed only when the write is answered, possibly after
    // the question about creating the file. Asking for another task thus still holds once the
    // creation is confirmed.
    m_again = again;
    const bool tagged = m_placement.kind != Placement::Kind::heading;
    const std::optional<QString> line = NewTask::line(text(), tagged);
    if (!line) return;
    if (chosen() == m_target.file && !m_target.exists) {
        m_asking = *line;
        render();
        return;
    }
    write(*line, chosen(), false);
}

void NewTaskRow::verbAction()
{
    // While asking, the held line is written to the target, the one file the question is about.
    if (m_asking) {
        write(*m_asking, m_target.file, true);
        return;
    }
    submit(false);
}

// Steps back one stage: from the question to the form, and from the form out. The field's own
// cancel calls `close` directly.
void NewTaskRow::cancel()
{
    if (m_asking) {
        m_asking.reset();
        raiseFocus();
        render();
        return;
    }
    close();
}

void NewTaskRow::close()
{
    // Does nothing when no adding is open any more, so a late answer to a write can call it too.
    if (m_tasks.state().editors().adding()) m_tasks.intents().closeAdding();
}

void NewTaskRow::write(const QString& line, const RootPath& file, bool creating)
{
    std::optional<Placement> placement;
    std::optional<QString> named;
    // With no sections and no heading there is only one place, so none is passed. The top of a
    // file with sections is passed, but without a name.
    if (!m_sections.isEmpty() || m_placement.kind == Placement::Kind::heading) {
        placement = m_placement;
        if (m_placement.kind != Placement::Kind::top) named = label(m_placement, m_here);
    }
    QPointer<NewTaskRow> self(this);
    whenAnswered(m_tasks.intents().addTask(line, file, placement, named, creating), this,
                 [self](std::optional<RefusalText> refusal) {
                     if (!self) return;
                     if (refusal) {
                         // The text and any open question stay, so the same task can be tried
                         // again.
                         self->m_refusal = std::move(refusal);
                         self->raiseFocus();
                         self->render();
                         return;
                     }
                     if (!self->m_again) {
                         self->close();
                         return;
                     }
                     self->m_field->field().setText(QString());
                     self->m_asking.reset();
                     self->m_refusal.reset();
                     self->raiseFocus();
                     // A picked file serves for one task; the next starts again from the target.
                     if (self->m_picked) {
                         self->m_picked.reset();
                     }
                     // The read ends in `render`, which draws the emptied card with the file's
                     // current sections.
                     self->readSections();
                 });
}

}  // namespace quorlen
