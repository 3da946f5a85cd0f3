#include "Today/P0Card.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/PopupMenu.h"
#include "Panel/Typeface.h"
#include "TaskRows/TaskRow.h"
#include "Tasks/TasksController.h"
#include "Today/LeadText.h"
#include "Today/UrgentTexts.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace quorlen {

namespace {

const QString kCardID = QStringLiteral("p0card");

class Dot final : public QWidget {
public:
    explicit Dot(QWidget* parent) : QWidget(parent) { setFixedSize(5, 5); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(chromeColor(*this, Palette::Name::terracotta));
        painter.drawEllipse(QRectF(rect()));
    }
};

}  // namespace

P0Card::P0Card(std::shared_ptr<const TaskList> list, std::optional<TasksRow> selection,
               TasksController& tasks, FocusViews views, QWidget* parent)
    : QWidget(parent),
      m_list(std::move(list)),
      m_selection(std::move(selection)),
      m_tasks(tasks),
      m_views(std::move(views))
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(Metrics::scaled(8), Metrics::cardPadding(), Metrics::scaled(8),
                                 Metrics::cardPadding());
    m_column->setSpacing(Metrics::textLineSpacing());

    m_header = new QWidget(this);
    auto* head = new QHBoxLayout(m_header);
    head->setContentsMargins(Metrics::scaled(30), 0, 0, Metrics::scaled(4));
    head->setSpacing(Metrics::scaled(6));
    head->addWidget(new Dot(m_header), 0, Qt::AlignVCenter);
    QLabel* title =
        LeadText::label(QStringLiteral("P0"), 11, QFont::Bold, Palette::Name::terracotta, m_header);
    QFont font = title->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    title->setFont(font);
    head->addWidget(title, 0, Qt::AlignVCenter);
    head->addStretch(1);
    m_header->setAccessibleName(QStringLiteral("#p0 tasks"));
    m_column->addWidget(m_header);

    const QString group = TaskList::p0GroupID();
    if (m_views.p0Row)
        for (const IndexedItem& item : m_list->p0) {
            const TasksRow key{group, RootPath{item.root, item.item.path}, item.item.line};
            if (QWidget* row = m_views.p0Row(m_list, item, m_selection == key)) {
                row->setParent(this);
                m_column->addWidget(row);
                m_rows.push_back(row);
                m_rowKeys.push_back(key);
            }
        }
    followQuestion();
    connect(&m_tasks, &TasksController::rowStateChanged, this, &P0Card::followQuestion);
    // The page draws the selection moving through its group lines without building the card
    // again: the card's own rows follow it here.
    connect(&m_tasks, &TasksController::selectionChanged, this, &P0Card::followSelection);
}

bool P0Card::setList(std::shared_ptr<const TaskList> list)
{
    if (!list) return false;
    if (list == m_list) return true;
    const auto shown = m_tasks.shown(list);
    const QString group = TaskList::p0GroupID();
    // The rows drawn by their key: one whose item is the same takes the new list in place.
    QHash<TasksRow, qsizetype> drawn;
    for (qsizetype at = 0; at < qsizetype(m_rowKeys.size()); ++at)
        drawn.insert(m_rowKeys[size_t(at)], at);
    std::vector<QWidget*> rows;
    std::vector<TasksRow> keys;
    std::vector<bool> kept(m_rows.size(), false);
    const std::optional<TasksRow> selection = m_tasks.selecting().selection(*list);
    for (const IndexedItem& item : list->p0) {
        const TasksRow key{group, RootPath{item.root, item.item.path}, item.item.line};
        QWidget* row = nullptr;
        if (const auto at = drawn.constFind(key); at != drawn.cend() && !kept[size_t(*at)]) {
            auto* was = qobject_cast<TaskRow*>(m_rows[size_t(*at)]);
            if (was && was->item() == item && was->setShown(shown)) {
                was->setSelected(selection == key);
                kept[size_t(*at)] = true;
                row = was;
            }
        }
        if (!row && m_views.p0Row) {
            row = m_views.p0Row(list, item, selection == key);
            if (row) row->setParent(this);
        }
        if (!row) continue;
        rows.push_back(row);
        keys.push_back(key);
    }
    for (size_t at = 0; at < m_rows.size(); ++at) {
        m_column->removeWidget(m_rows[at]);
        if (!kept[at]) {
            m_rows[at]->hide();
            m_rows[at]->deleteLater();
        }
    }
    for (QWidget* row : rows) m_column->addWidget(row);
    m_rows = std::move(rows);
    m_rowKeys = std::move(keys);
    m_list = std::move(list);
    m_selection = selection;
    return true;
}

void P0Card::followSelection()
{
    const std::optional<TasksRow> now = m_tasks.selecting().selection(*m_list);
    if (now == m_selection) return;
    m_selection = now;
    for (size_t at = 0; at < m_rows.size(); ++at)
        if (auto* row = qobject_cast<TaskRow*>(m_rows[at]))
            row->setSelected(m_selection == m_rowKeys[at]);
}

void P0Card::followQuestion()
{
    const auto& question = m_tasks.focusQueue().confirmingBlock();
    const bool asks = question && question->section == kCardID;
    if (!asks && m_placement) {
        m_placement->hide();
        m_placement->deleteLater();
        m_placement = nullptr;
    } else if (asks && !m_placement && m_views.blockPlacement) {
        QWidget* made = m_views.blockPlacement(*question);
        if (!made) return;
        m_placement = new QWidget(this);
        auto* row = new QHBoxLayout(m_placement);
        row->setContentsMargins(Metrics::scaled(26), 0, 0, 0);
        made->setParent(m_placement);
        row->addWidget(made);
        m_column->insertWidget(1, m_placement);
    }
}

std::unique_ptr<QMenu> P0Card::menu()
{
    auto made = std::make_unique<QMenu>();
    const bool kept = m_tasks.focusQueue().kept().p0s;
    made->addAction(UrgentTexts::p0MenuTitle(m_tasks.focusQueue().kept()), this, [this, kept] {
        if (kept)
            m_tasks.focusQueue().unfocusP0s();
        else
            m_tasks.focusQueue().focusBlock(TasksController::Block::p0s(), kCardID, m_list->focus);
    });
    return made;
}

void P0Card::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    PopupMenu::show(menu(), event->globalPos());
}

void P0Card::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(chromeColor(*this, Palette::Name::surface));
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(bounds, Metrics::cardRadius(), Metrics::cardRadius());
    QColor border = chromeColor(*this, Palette::Name::terracotta);
    border.setAlphaF(0.45f);
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(bounds, Metrics::cardRadius(), Metrics::cardRadius());
}

}  // namespace quorlen
