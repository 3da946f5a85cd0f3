/*
 * Shows a triage item in one of two forms, chosen once in the constructor. An item with a triage
 * record that has not been opened again gets a folded line; otherwise the line holds the item's
 * text above its chips. The two forms do not share children: `m_text` and `m_chips` are made for
 * the open form alone, so code that uses them must check `m_folded` first. `geometryFor()` is the
 * one place where the open form is measured, and both the height asked by layouts and the placing
 * of the children come from it. Picks and reopening go out through the row actions.
 */
#include "TaskRows/TriageLine.h"

#include "Clipboard/CopyText.h"
#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/PlatformWording.h"
#include "Panel/PopupMenu.h"
#include "Rows/TaggedText.h"
#include "Rows/TaggedTextParsed.h"
#include "TaskRows/ItemMenu.h"
#include "TaskRows/ItemReach.h"
#include "TaskRows/TriageChips.h"
#include "TaskRows/TriageFoldedLine.h"
#include "Tasks/TaskIntents.h"
#include "Tasks/TasksHandle.h"
#include "Tasks/TasksState.h"
#include "Tasks/TasksTriage.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace quorlen {

namespace {

// `kFoldedInset`, `kLeading`, `kGap`, `kTrailing`, `kVertical`: written at the standard body size
// and scaled where used (`Metrics`).
constexpr int kFoldedInset = 26;
constexpr int kLeading = 30;
constexpr int kTrailing = 8;
constexpr int kVertical = 4;
constexpr int kGap = 6;

}  // namespace

std::optional<TriageChoice> TriageLine::pickedChoice(const std::optional<TriageRecord>& record)
{
    // No record means the item is still unsorted, so no chip is picked.
    if (!record) return std::nullopt;
    return record->choice();
}

TriageLine::TriageLine(IndexedItem item, TasksHandle tasks, bool selected,
                       std::function<void()> onSelect, const TaskRowActions& actions,
                       const TaskRowViews& views, QWidget* parent)
    : Clickable(parent, Form::view),
      m_item(std::move(item)),
      m_tasks(tasks),
      m_selected(selected),
      m_onSelect(std::move(onSelect)),
      m_actions(actions),
      m_views(views)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The text wraps, so the height depends on the width; without this flag layouts would not ask
    // `heightForWidth()`.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setObjectName(QStringLiteral("triageLine"));

    // Reads the member, as `item` has been moved from. The record and the words to show both come
    // from the item's one text.
    const auto record = TriageRecord::read(m_item.item.text);
    const QString text = TriageRecord::itemText(m_item.item.text);
    const TaskListKey key = TaskList::key(m_item);
    // A given action answers in place of the controller, even when it answers no; the controller's
    // set is read when the action is empty.
    const bool opened = m_actions.triageOpened
                            ? m_actions.triageOpened(key)
                            : m_tasks.state().triage().triageOpened().contains(key);
    setAccessibleRole(QAccessible::ListItem);
    if (record && !opened) {
        // The line takes no keyboard focus itself in this form; the folded line inside it handles
        // the clicks.
        setFocusPolicy(Qt::NoFocus);
        m_folded = new TriageFoldedLine(
            std::nullopt, text, *record,
            [openTriage = m_actions.openTriage, shown = m_item] {
                if (openTriage) openTriage(shown);
            },
            this);
        return;
    }
    setAccessibleName(TaggedTextParsed::spoken(text));
    // The press selects at once; a second press of a double click opens the file.
    setActsOnPress(true);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onSelect) m_onSelect();
    });
    m_text = new TaggedText(this);
    m_text->setText(text);
    m_text->setDone(false);
    m_text->setHidesLifecycle(false);
    m_text->setSize(13, QFont::Normal);
    m_text->setDim(false);
    // No limit on lines: the whole text shows, and the row grows with it.
    m_text->setLineLimit(std::nullopt);
    // Clicks on the words are the line's.
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    m_chips = new TriageChips(
        pickedChoice(record), std::nullopt,
        [sortTriage = m_actions.sortTriage, shown = m_item](TriageChoice choice) {
            if (sortTriage) sortTriage(shown, choice);
        },
        this);
}

TriageLine::Geometry TriageLine::geometryFor(int width) const
{
    Geometry g;
    if (m_folded) {
        g.height = m_folded->sizeHint().height();
        return g;
    }
    // Both the text and the chips use this column. In a row narrower than the two margins it stops
    // at 0 instead of going negative.
    const int column = std::max(0, width - Metrics::scaled(kLeading) - Metrics::scaled(kTrailing));
    const int textHeight = m_text->heightForWidth(column);
    g.text = QRect(Metrics::scaled(kLeading), Metrics::scaled(kVertical), column, textHeight);
    const int chipsHeight = m_chips->sizeHint().height();
    // `QRect::bottom()` is the last row inside the rectangle, hence the + 1. At scale 1, a text 20
    // high spans 4 to 23, so the chips start at 30; chips 24 high end at 53, and the line is 58
    // high.
    g.chips = QRect(Metrics::scaled(kLeading), g.text.bottom() + 1 + Metrics::scaled(kGap), column,
                    chipsHeight);
    g.height = g.chips.bottom() + 1 + Metrics::scaled(kVertical);
    return g;
}

int TriageLine::heightForWidth(int width) const
{
    return geometryFor(width).height;
}

QSize TriageLine::sizeHint() const
{
    // A nominal width to measure the wrapped text at; layouts that honour height for width ask
    // again with the real one.
    const int width = 320;
    return {width, heightForWidth(width)};
}

void TriageLine::resizeEvent(QResizeEvent* event)
{
    Clickable::resizeEvent(event);
    if (m_folded) {
        // The folded line is inset on the left only and takes the full height, which
        // `geometryFor()` set from its size hint.
        m_folded->setGeometry(Metrics::scaled(kFoldedInset), 0,
                              std::max(0, width() - Metrics::scaled(kFoldedInset)), height());
        return;
    }
    const Geometry g = geometryFor(width());
    m_text->setGeometry(g.text);
    m_chips->setGeometry(g.chips);
}

void TriageLine::paintEvent(QPaintEvent*)
{
    // Only the open form shows the selection.
    if (m_folded || !m_selected) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = chromeColor(*this, Palette::Name::text);
    fill.setAlphaF(float(fill.alphaF() * 0.06));
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), Metrics::rowRadius(), Metrics::rowRadius());
    painter.fillPath(shape, fill);
}

void TriageLine::focusInEvent(QFocusEvent* event)
{
    Clickable::focusInEvent(event);
    // Tab makes the line the list's selection, so that the list's keys act on it.
    const bool tabbed =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    // Focus that comes with a mouse press is left out, since the press already selects through
    // `clicked`. A line already selected does not report again.
    if (tabbed && !m_selected && m_onSelect) m_onSelect();
}

void TriageLine::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base class is not called here, so the second press opens the file without selecting once
    // more. In the folded form the event takes its usual path.
    if (event->button() == Qt::LeftButton && !m_folded) {
        openFile();
        event->accept();
        return;
    }
    Clickable::mouseDoubleClickEvent(event);
}

void TriageLine::openFile()
{
    // The item's line is one less than the number passed on: a stored 4 opens as 5. The anchor
    // goes along with it.
    m_tasks.intents().open(RootPath{m_item.root, m_item.item.path}, m_item.item.line + 1,
                           m_item.item.anchor);
}

std::unique_ptr<QMenu> TriageLine::menu()
{
    // The menu is built anew at each call, and the caller owns it.
    return ItemMenu::triage(ItemReach::of(m_tasks, m_item, m_views));
}

void TriageLine::contextMenuEvent(QContextMenuEvent* event)
{
    PopupMenu::show(menu(), event->globalPos());
    event->accept();
}

}  // namespace quorlen
