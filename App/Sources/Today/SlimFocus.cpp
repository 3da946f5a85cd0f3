/*
 * Lays out a focus as a box column beside a title and sometimes a second line, and opens its file
 * when the title is clicked. The constructor chooses the layout by whether the item carries file
 * facts, and for those takes the second line from text(). A click on the title reaches
 * eventFilter(), which calls open(), and target() then works out the file and line from the item
 * kept at construction.
 */
#include "Today/SlimFocus.h"

#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/Typeface.h"
#include "Rows/TaggedText.h"
#include "Tasks/TaskIntents.h"
#include "Tasks/TasksCompletion.h"
#include "Tasks/TasksDetail.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The plain format keeps Qt from reading markup in the text, so "<b>" shows as typed. The colour
// is worked out once, from the palette the label has when it is made.
QLabel* plain(const QString& text, const QFont& font, Palette::Name colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText,
                     Palette::color(colour, Look::of(label->palette(), false)));
    label->setPalette(colours);
    return label;
}

TaggedText* tagged(const QString& text, qreal points, QFont::Weight weight, bool dim,
                   std::optional<int> lines, QWidget* parent)
{
    auto* view = new TaggedText(parent);
    view->setSize(points, weight);
    view->setDim(dim);
    view->setLineLimit(lines);
    view->setText(text);
    return view;
}

}  // namespace

SlimFocus::SlimFocus(const IndexedItem& item, const TasksCompletion& completion,
                     TasksDetail& detail, TaskIntents& intents, bool dim, std::optional<int> lines,
                     bool opensFile, const MakeBox& box, QWidget* parent)
    : QWidget(parent), m_item(item), m_intents(intents), m_opensFile(opensFile)
{
    setObjectName(u"slimFocus"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Metrics::itemGap());
    auto* boxColumn = new QVBoxLayout;
    boxColumn->setContentsMargins(0, 0, 0, 0);
    // The callback may be empty or return null. The holder is still made 18 wide, so titles start
    // at the same place with or without a box.
    if (QWidget* made = box ? box(this) : nullptr) boxColumn->addWidget(made, 0, Qt::AlignLeft);
    boxColumn->addStretch(1);
    auto* boxHolder = new QWidget(this);
    boxHolder->setFixedWidth(18);
    // Setting the layout also makes the holder the parent of the box, which was added before the
    // layout had a widget.
    boxHolder->setLayout(boxColumn);
    row->addWidget(boxHolder, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Metrics::textLineSpacing());
    const bool hasFacts = item.fileFocus.has_value();
    if (!hasFacts) {
        auto* title = tagged(item.item.displayText(), 13, QFont::DemiBold, dim, lines, this);
        // The starting state comes from what the completion object says to draw, not straight from
        // the item's own status.
        title->startDone(completion.drawn(item).item.status == ItemStatus::done);
        m_title = title;
        column->addWidget(m_title);
        // Without a line cap the task also says which section it sits in.
        if (!lines && item.item.section) {
            m_secondText = u"In “"_s + *item.item.section + u"”"_s;
            m_second = plain(m_secondText, Typeface::sized(11), Palette::Name::dim, this);
            column->addWidget(m_second);
        }
    } else {
        const FileFocusFacts& facts = *item.fileFocus;
        // Only this title goes through TaggedText, held to one line; other titles are plain text
        // and may wrap.
        if (facts.p0s)
            m_title = tagged(facts.title, 13, QFont::DemiBold, dim, 1, this);
        else
            m_title = plain(facts.title, Typeface::sized(13, QFont::DemiBold),
                            dim ? Palette::Name::dim : Palette::Name::text, this);
        column->addWidget(m_title);
        m_secondText = text(item, detail);
        // An empty text makes no widget, so no blank line takes up space.
        if (!m_secondText.isEmpty()) {
            m_second = tagged(m_secondText, 12, QFont::Normal, true, lines, this);
            column->addWidget(m_second);
        }
    }
    // This comes after both branches because each of them makes its own title widget.
    if (opensFile) {
        m_title->setToolTip(u"Open in its editor, at the focus"_s);
        m_title->setCursor(Qt::PointingHandCursor);
        m_title->installEventFilter(this);
    }
    row->addLayout(column, 1);
}

// The prose is asked for only when the facts have a heading, as the other overload would ignore it
// otherwise.
QString SlimFocus::text(const IndexedItem& item, TasksDetail& detail)
{
    if (item.fileFocus && item.fileFocus->heading) return text(item, detail.prose(item));
    return text(item, QString());
}

// The first text that applies wins: the task's own without facts, then a heading's prose, then the
// next task. A heading with empty prose and a next task "Ship" gives "Next: Ship"; with neither
// the result is empty.
QString SlimFocus::text(const IndexedItem& item, const QString& prose)
{
    if (!item.fileFocus) return item.item.displayText();
    const FileFocusFacts& facts = *item.fileFocus;
    if (facts.heading && !prose.isEmpty()) return prose;
    if (facts.next) return u"Next: "_s + *facts.next;
    return {};
}

SlimFocus::Target SlimFocus::target(const IndexedItem& item)
{
    const RootPath own{item.root, item.item.path};
    if (!item.fileFocus) return {own, item.item.line + 1, item.item.anchor};
    const FileFocusFacts& facts = *item.fileFocus;
    // A project or the #p0 block opens at its next task, wherever that is.
    if (facts.nextFile && (facts.isProject() || facts.p0s) && facts.nextLine)
        return {*facts.nextFile, qsizetype(*facts.nextLine), std::nullopt};
    // A heading wins over the next task in the same file. With neither, the file opens with no
    // line given.
    if (facts.heading) return {own, item.item.line + 1, std::nullopt};
    if (facts.nextLine) return {own, qsizetype(*facts.nextLine), std::nullopt};
    return {own, std::nullopt, std::nullopt};
}

void SlimFocus::open()
{
    const Target where = target(m_item);
    m_intents.open(where.file, where.line, where.anchor);
}

// Acts on the release, and only inside the title, so dragging off before letting go cancels the
// click. A handled release stops here; other events go on as usual.
bool SlimFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (m_opensFile && watched == m_title && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            m_title->rect().contains(mouse->position().toPoint())) {
            open();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quorlen
