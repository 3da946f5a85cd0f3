/*
 * Shows the picker as a search field over a scrolling column and turns keys and clicks into a
 * choice on the panel state. rebuild() is the centre: it takes a fresh input(), works out the
 * rows, makes a widget for each drawn part and lights the selected line again. It runs at
 * construction, when the text changes and after a fold is clicked, and replaces everything in the
 * column. The selection is an index into the rows of the last rebuild, and each PickerLine carries
 * the index of its row, so the two must come from the same pass.
 */
#include "Projects/ProjectPickerView.h"

#include "Panel/Palette.h"
#include "Panel/PanelState.h"
#include "Panel/Typeface.h"
#include "Projects/PickerLine.h"
#include "Projects/QuietFold.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {
constexpr int kWidth = 300;
constexpr int kMaxListHeight = 420;

// The faint colour is worked out from the parent's palette, so the parent must already have the
// look it will be shown in.
QLabel* small(const QString& text, QFont::Weight weight, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(Typeface::sized(11, weight));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Palette::faint(Look::of(parent->palette(), false)));
    label->setPalette(colours);
    return label;
}

// The title of the current tab's whole scope.
QString allTitle(PanelState::Tab tab)
{
    switch (tab) {
        // Shares the return below the switch, which also serves a value without a case.
        case PanelState::Tab::today:
            break;
        case PanelState::Tab::tasks:
            return u"All tasks"_s;
        case PanelState::Tab::posts:
            return u"All posts"_s;
        case PanelState::Tab::clipboard:
            return u"All copies"_s;
    }
    return u"All today"_s;
}

}  // namespace

ProjectPickerView::ProjectPickerView(PanelState& state, QWidget* parent)
    : QWidget(parent), m_state(state)
{
    setObjectName(u"projectPicker"_s);
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 6);
    column->setSpacing(6);
    m_field = new QLineEdit(this);
    m_field->setObjectName(u"pickerField"_s);
    m_field->setPlaceholderText(u"Find a project"_s);
    m_field->setAccessibleName(u"Find a project"_s);
    m_field->setFrame(false);
    // The field keeps the keyboard focus while the list is walked, so Up, Down and Return are
    // caught here before the line edit sees them.
    m_field->installEventFilter(this);
    auto* fieldRow = new QHBoxLayout;
    fieldRow->setContentsMargins(12, 0, 12, 0);
    fieldRow->addWidget(m_field);
    column->addLayout(fieldRow);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFixedHeight(1);
    column->addWidget(rule);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_content = new QWidget;
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // The layout is set on the content before this call, as QScrollArea expects. The scroll area
    // then owns the content, which was made without a parent.
    m_scroll->setWidget(m_content);
    column->addWidget(m_scroll);
    connect(m_field, &QLineEdit::textChanged, this, [this] {
        // Must come before rebuild(), which ends by selecting m_selected: a new query starts at
        // its first row, not at the old position.
        m_selected = 0;
        rebuild();
    });
    // Comes last because rebuild() reads the field and fills the column and scroll area made
    // above.
    rebuild();
}

ProjectPicker::Input ProjectPickerView::input() const
{
    ProjectPicker::Input made;
    made.query = m_field->text();
    made.entries = m_state.pickerEntries();
    made.todayProjects = m_state.todayProjects();
    made.pick = m_state.pick();
    made.onBoard = m_state.onBoard();
    made.allTitle = allTitle(m_state.tab());
    made.quietOpen = m_quietOpen;
    return made;
}

void ProjectPickerView::rebuild()
{
    // takeAt() hands over the layout item but not its widget, so both are disposed of here. The
    // widgets go later, from the event loop, and are hidden now so that they don't show through
    // the new ones until then.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_lines.clear();
    m_texts.clear();
    const ProjectPicker::Input made = input();
    m_rows = ProjectPicker::rows(made);
    for (const ProjectPicker::Drawn& drawn : ProjectPicker::list(made, m_rows)) {
        if (const auto* line = std::get_if<ProjectPicker::Line>(&drawn)) {
            std::optional<QIcon> image;
            // Falls back to the All row if the index lies outside the rows. The row is a copy, and
            // the click handler keeps its own, because m_rows is replaced by the next rebuild.
            const ProjectPicker::Row row = line->row < qsizetype(m_rows.size())
                                               ? m_rows[size_t(line->row)]
                                               : ProjectPicker::Row{};
            if (row.entry) image = m_state.scopeImage(row.entry->name);
            auto* shown = new PickerLine(*line, image, m_content);
            connect(shown, &QAbstractButton::clicked, this, [this, row] { choose(row); });
            m_lines.push_back(shown);
            m_column->addWidget(shown);
        } else if (const auto* heading = std::get_if<ProjectPicker::Heading>(&drawn)) {
            QLabel* label = small(heading->text, QFont::DemiBold, m_content);
            label->setContentsMargins(12, 8, 12, 2);
            m_texts << heading->text;
            m_column->addWidget(label);
        } else if (const auto* quiet = std::get_if<ProjectPicker::QuietLine>(&drawn)) {
            auto* fold = new QuietFold(quiet->count, quiet->open, m_content);
            // A click on the fold must not take the focus from the search field, or the arrow keys
            // would stop working.
            fold->setFocusPolicy(Qt::NoFocus);
            connect(fold, &QAbstractButton::clicked, this, [this, folder = quiet->folder] {
                // The set lives in the view, so an open fold stays open across rebuilds. It
                // reaches rows() and list() through input(), which keeps rows and lines in step.
                if (m_quietOpen.contains(folder))
                    m_quietOpen.remove(folder);
                else
                    m_quietOpen.insert(folder);
                // After the click that asked for it has ended.
                QTimer::singleShot(0, this, [this] { rebuild(); });
            });
            auto* inset = new QWidget(m_content);
            auto* row = new QHBoxLayout(inset);
            row->setContentsMargins(12, 0, 12, 0);
            row->addWidget(fold);
            m_column->addWidget(inset);
        } else if (const auto* note = std::get_if<ProjectPicker::Note>(&drawn)) {
            QLabel* label = small(note->text, QFont::Normal, m_content);
            label->setContentsMargins(12, 8, 12, 8);
            m_texts << note->text;
            m_column->addWidget(label);
        }
    }
    // Children made under a visible parent start hidden, and a layout gives hidden ones no room,
    // so they are shown before the height is measured. Old widgets still waiting for deletion were
    // hidden explicitly above, and the attribute test keeps them hidden.
    for (QWidget* part : m_content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!part->testAttribute(Qt::WA_WState_ExplicitShowHide)) part->show();
    select(m_selected);
    m_content->adjustSize();
    const int wanted = m_content->sizeHint().height();
    // The list is as tall as its content between 26 and 420: 10 becomes 26, 200 stays 200, and 600
    // becomes 420 and scrolls.
    m_scroll->setFixedHeight(std::min(kMaxListHeight, std::max(wanted, 26)));
}

// Any index is stored, even one outside the rows; then no line is lit and Return chooses nothing.
void ProjectPickerView::select(qsizetype index)
{
    m_selected = index;
    for (PickerLine* line : m_lines) {
        const bool on = line->line().row == index && index >= 0 && index < qsizetype(m_rows.size());
        // The Today and folder lines find their row by an equal row; only the first is lit.
        line->setSelected(on);
        if (on) m_scroll->ensureWidgetVisible(line, 0, 0);
    }
}

QStringList ProjectPickerView::texts() const
{
    return m_texts;
}

// A row with neither board nor entry is the All line, and picking nullopt clears the project. The
// scope is set before the picker is closed.
void ProjectPickerView::choose(const ProjectPicker::Row& row)
{
    if (row.board)
        m_state.setScope(QString::fromUtf8(ProjectPicker::boardTitle));
    else
        m_state.pick(row.entry ? std::optional(row.entry->ref) : std::nullopt);
    m_state.setPickerOpen(false);
}

bool ProjectPickerView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const qsizetype count = qsizetype(m_rows.size());
        switch (key->key()) {
            case Qt::Key_Down:
                // Stops at the last row instead of wrapping. With no rows this selects -1, which
                // the Return case below refuses.
                select(std::min(count - 1, m_selected + 1));
                return true;
            case Qt::Key_Up:
                select(std::max<qsizetype>(0, m_selected - 1));
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (m_selected >= 0 && m_selected < count) choose(m_rows[size_t(m_selected)]);
                return true;
            // Other keys go on to the line edit, so typing and moving the cursor left and right
            // work as usual.
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ProjectPickerView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Done on each show, so typing can start at once without a click in the field.
    m_field->setFocus(Qt::PopupFocusReason);
}

}  // namespace quorlen
