/*
 * Builds the whole line for one task in the constructor and does not touch its widgets afterwards.
 * Two forms of the task are in play: m_task, as handed in, identifies a refusal and is what a tick
 * sends, while the form drawn by completion() supplies the marker, the words and the line number
 * on show. Without a tasks handle both forms are the same, the marker gets an empty callback and a
 * click on the words does nothing.
 */
#include "Posts/PostTaskLine.h"

#include "Model/Calendar.h"
#include "Panel/Clickable.h"
#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/Typeface.h"
#include "Rows/ItemMarker.h"
#include "Rows/TaggedText.h"
#include "Rows/TaggedTextParsed.h"
#include "TaskList/TaskList.h"
#include "Tasks/TaskIntents.h"
#include "Tasks/TasksCompletion.h"
#include "Tasks/TasksState.h"
#include "Tasks/TasksWriter.h"

#include <QBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Written at the standard body size and scaled where used (`Metrics`).
constexpr int kMarkerWidth = 18;
constexpr int kGap = 8;
// The marker's 18 plus the gap of 8, so a refusal starts level with the words when the marker's
// box has its least width.
constexpr int kRefusalIndent = 26;

// Reads the parent's palette to choose the shade, so the parent must not be null.
QLabel* smallLabel(const QString& text, double size, Palette::Name colour, QWidget* parent)
{
    auto* made = new QLabel(text, parent);
    made->setTextFormat(Qt::PlainText);
    made->setFont(Typeface::sized(size));
    QPalette colours = made->palette();
    colours.setColor(QPalette::WindowText,
                     Palette::color(colour, Look::of(parent->palette(), false)));
    made->setPalette(colours);
    return made;
}

// The words and the small line: one button over their whole rectangle.
class TextButton final : public Clickable {
public:
    explicit TextButton(QWidget* parent) : Clickable(parent, Form::view)
    {
        setObjectName(u"postTaskText"_s);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    // The words may take a second line in a narrow panel, so the height has to follow the width.
    // heightForWidth() needs a layout; this answers false while there is none.
    bool hasHeightForWidth() const override { return layout() && layout()->hasHeightForWidth(); }
    int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }
};

}  // namespace

QString PostTaskLine::smallLine(const IndexedItem& task, bool withSection)
{
    const QString line = QString::number(task.item.lineNumber());
    if (!withSection) return u"line "_s + line;
    // A task with no section gets a wording of its own in place of the section's name.
    return task.item.section.value_or(u"Top of the post"_s) + u" \u00B7 line "_s + line;
}

PostTaskLine::PostTaskLine(IndexedItem task, std::optional<TasksHandle> tasks, bool withSection,
                           SearchQuery search, QWidget* parent)
    : QWidget(parent), m_task(std::move(task)), m_tasks(tasks)
{
    setObjectName(u"postTaskLine"_s);
    // A tick the Tasks side still holds back shows before the file changes.
    const IndexedItem drawn = m_tasks ? m_tasks->state().completion().drawn(m_task) : m_task;
    // Taken from the task as handed in, so finding its refusal does not depend on what
    // completion() makes of it.
    const TaskListKey key = TaskList::key(m_task);
    // The writer's refusal may concern another task. It is taken only when its key is this task's,
    // and the same value later marks the marker as refused and adds the message.
    std::optional<QString> refused;
    if (m_tasks)
        if (const auto& refusal = m_tasks->state().writer().refusal();
            refusal && refusal->key == key)
            refused = refusal->text.message;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Metrics::scaled(2));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Metrics::scaled(kGap));
    column->addLayout(row);

    // Stays empty without a handle. Otherwise it holds copies of the handle and the task and no
    // pointer to this line, which the page may replace once the tick changes the marks.
    std::function<void()> tick;
    if (m_tasks)
        tick = [tasks = *m_tasks, item = m_task] { tasks.intents().tickInPlace(item, {}, {}); };
    m_marker =
        new ItemMarker(drawn.item.kind, drawn.item.isDone(), std::nullopt, std::move(tick), this);
    m_marker->setRefused(refused.has_value());
    m_marker->setSubject(TaggedTextParsed::spoken(drawn.item.displayText()));
    auto* box = new QWidget(this);
    // The box is at least 18 wide, scaled, so that words after narrow markers start at the same
    // place. A marker asking for 22 at the standard size widens it to 22 instead of being cut off.
    box->setFixedWidth(std::max(Metrics::scaled(kMarkerWidth), m_marker->sizeHint().width()));
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(0, 0, 0, 0);
    boxRow->addWidget(m_marker, 0, Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(box, 0, Qt::AlignTop);

    m_button = new TextButton(this);
    const QString words = drawn.item.displayText();
    m_button->setAccessibleName(TaggedTextParsed::spoken(words));
    m_button->setToolTip(u"Open at line "_s + QString::number(drawn.item.lineNumber()));
    auto* text = new QVBoxLayout(m_button);
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(Metrics::scaled(1));
    m_words = new TaggedText(m_button);
    m_words->setSize(13);
    m_words->startDone(drawn.item.isDone());
    m_words->setHidesLifecycle(false);
    m_words->setLineLimit(2);
    m_words->setSearch(search);
    m_words->setDim(drawn.item.isSnoozed());
    m_words->setText(words);
    // The words, like the small line below, let the mouse through, so a press anywhere on them
    // reaches the button.
    m_words->setAttribute(Qt::WA_TransparentForMouseEvents);
    text->addWidget(m_words);
    m_small = smallLabel(smallLine(drawn, withSection), 11, Palette::Name::faint, m_button);
    m_small->setObjectName(u"postTaskSmall"_s);
    m_small->setAttribute(Qt::WA_TransparentForMouseEvents);
    text->addWidget(m_small);
    row->addWidget(m_button, 1, Qt::AlignTop);
    connect(m_button, &QAbstractButton::clicked, this, &PostTaskLine::open);

    // Goes into the column, not the row, so it stands beneath both marker and words; the left
    // margin brings it back in line. Without a refusal m_refusal stays null.
    if (refused) {
        m_refusal = smallLabel(*refused, 12, Palette::Name::terracotta, this);
        m_refusal->setObjectName(u"postTaskRefusal"_s);
        m_refusal->setWordWrap(true);
        m_refusal->setContentsMargins(Metrics::scaled(kRefusalIndent), 0, 0, 0);
        column->addWidget(m_refusal);
    }
}

void PostTaskLine::open()
{
    // The button exists and can be clicked even when there is no handle to open anything with.
    if (!m_tasks) return;
    // Worked out again at the click, since only m_task is kept. The path, line and anchor sent
    // therefore follow the completion state of that moment, not that of when the line was built.
    const IndexedItem drawn = m_tasks->state().completion().drawn(m_task);
    m_tasks->intents().open(RootPath{drawn.root, drawn.item.path}, drawn.item.lineNumber(),
                            drawn.item.anchor);
}

}  // namespace quorlen
