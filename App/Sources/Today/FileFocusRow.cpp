/*
 * Lays out a focus that stands for many tasks: an icon beside a column with the title, the detail
 * line and, where the facts name one, a button for the next task. The wording comes from
 * `FileFocusText`, and the widgets are built once from the facts kept in the row. Afterwards
 * `followCard` adjusts the line limits whenever `TasksFocus` signals a change of the card.
 */
#include "Today/FileFocusRow.h"

#include "Panel/ChromeLook.h"
#include "Panel/Clickable.h"
#include "Panel/Metrics.h"
#include "Panel/Symbols.h"
#include "Rows/TaggedText.h"
#include "Rows/TaggedTextParsed.h"
#include "Tasks/TaskIntents.h"
#include "Tasks/TasksFocus.h"
#include "Today/FileFocusText.h"
#include "Today/LeadText.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quorlen {

namespace {

// The kind's symbol, 12 points, 2 points down in an 18-point column.
class FocusIcon final : public QWidget {
public:
    FocusIcon(QString name, QWidget* parent) : QWidget(parent), m_name(std::move(name))
    {
        setFixedSize(18, 16);
        // Clicks on the icon pass through to the parent widget.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Symbols::draw(painter, m_name, QRectF(0, 2, 12, 12),
                      chromeColor(*this, Palette::Name::dim));
    }

private:
    QString m_name;
};

// The next task as a button over its whole frame.
class NextButton final : public Clickable {
public:
    explicit NextButton(QWidget* parent) : Clickable(parent)
    {
        setCursor(Qt::PointingHandCursor);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    // Wrapped text needs more height in a narrow button, so the button answers with what its
    // layout needs at that width.
    int heightForWidth(int width) const override { return layout()->heightForWidth(width); }
};

}  // namespace

// The row keeps `focus` and `intents` as references, so both must outlive it.
FileFocusRow::FileFocusRow(IndexedItem item, FileFocusFacts file, const TasksFocus& focus,
                           TaskIntents& intents, QWidget* parent)
    : QWidget(parent),
      m_item(std::move(item)),
      m_file(std::move(file)),
      m_focus(focus),
      m_intents(intents)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Metrics::itemGap());
    row->addWidget(new FocusIcon(icon(), this), 0, Qt::AlignTop | Qt::AlignLeft);
    auto* column = new QVBoxLayout;
    column->setSpacing(Metrics::textLineSpacing());
    row->addLayout(column, 1);

    m_title = new TaggedText(this);
    m_title->setSize(13, QFont::DemiBold);
    m_title->setText(m_file.title);
    column->addWidget(m_title);
    m_detail =
        LeadText::label(FileFocusText::detail(m_file), 11, QFont::Normal, Palette::Name::dim, this);
    m_detail->setWordWrap(true);
    column->addWidget(m_detail);
    // Both facts are needed: the button shows the task's words and opens the file at this line.
    if (m_file.next && m_file.nextLine) {
        auto* next = new NextButton(this);
        m_nextText = new TaggedText(next);
        m_nextText->setSize(12);
        m_nextText->setText(QStringLiteral("Next: ") + *m_file.next);
        // Leaves the mouse to the button around the text.
        m_nextText->setAttribute(Qt::WA_TransparentForMouseEvents);
        next->layout()->addWidget(m_nextText);
        next->setToolTip(QStringLiteral("Open at line %1").arg(*m_file.nextLine));
        next->setAccessibleName(QStringLiteral("Next: ") + TaggedTextParsed::spoken(*m_file.next));
        connect(next, &QAbstractButton::clicked, this, [this] {
            // A next task in another file brings its own path; without one, the focus's own file
            // is opened.
            const RootPath target =
                m_file.nextFile.value_or(RootPath{m_item.root, m_item.item.path});
            m_intents.open(target, *m_file.nextLine);
        });
        column->addSpacing(Metrics::scaled(2));
        column->addWidget(next);
        m_next = next;
    }
    setAccessibleName(FileFocusText::accessibleLabel(m_file));
    // Called once by hand, as the signal reports only later changes.
    followCard();
    connect(&m_focus, &TasksFocus::cardChanged, this, &FileFocusRow::followCard);
}

QString FileFocusRow::count(const FileFocusFacts& facts)
{
    return FileFocusText::count(facts);
}

QString FileFocusRow::icon() const
{
    return FileFocusText::icon(m_file);
}

void FileFocusRow::followCard()
{
    // An empty optional lifts the limit while the card is open. The next text is tested below,
    // because a row without a next task has none.
    const std::optional<int> limit = m_focus.cardOpen() ? std::nullopt : std::optional<int>(2);
    m_title->setLineLimit(limit);
    if (m_nextText) m_nextText->setLineLimit(limit);
}

}  // namespace quorlen
