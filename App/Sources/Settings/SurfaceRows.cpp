/*
 * Stacks row widgets on a rounded surface and keeps one hairline widget for each row. Rows and
 * hairlines live in two vectors matched by index, so both must grow and shrink together. Adding a
 * row, destroying one, or showing or hiding one all lead to placeSeparators, which works out again
 * which hairlines show.
 */
#include "Settings/SurfaceRows.h"

#include "Panel/ChromeLook.h"
#include "Settings/GroupOutlines.h"
#include "Settings/GroupRowProbe.h"
#include "Settings/SettingsType.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The hairline between two rows, inset like the rows.
class Separator final : public QWidget {
public:
    explicit Separator(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(1);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(u"rowSeparator"_s);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), chromeColor(*this, Palette::Name::edge));
    }
};

}  // namespace

SurfaceRows::SurfaceRows(QWidget* parent) : QWidget(parent), m_column(new QVBoxLayout(this))
{
    // The rows sit 10 inside the surface, so the group's outline (10 beyond its rows) is the
    // surface's own edge.
    const int inset = int(GroupOutlines::margin);
    m_column->setContentsMargins(inset, inset, inset, inset);
    m_column->setSpacing(int(SettingsType::settings(6)));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

// The vectors are gone by the time QWidget's destructor deletes the child rows, so a destroyed
// handler still connected then would search dead members.
SurfaceRows::~SurfaceRows()
{
    // The rows outlive this part of the surface only while its children are deleted.
    for (QWidget* row : m_rows) disconnect(row, nullptr, this, nullptr);
}

QWidget* SurfaceRows::addRow(QWidget* row)
{
    auto* separator = new Separator(this);
    m_column->addWidget(separator);
    m_column->addWidget(row);
    m_rows.push_back(row);
    m_separators.push_back(separator);
    new GroupRowProbe(*row);
    row->installEventFilter(this);
    // Runs for removeRow and for a row deleted elsewhere. By now the row is only a QObject being
    // torn down, so its pointer is compared and not used.
    connect(row, &QObject::destroyed, this, [this](QObject* gone) {
        const auto found = std::find(m_rows.begin(), m_rows.end(), gone);
        if (found == m_rows.end()) return;
        const auto index = long(found - m_rows.begin());
        delete m_separators[size_t(index)];
        m_separators.erase(m_separators.begin() + index);
        m_rows.erase(found);
        placeSeparators();
    });
    placeSeparators();
    return row;
}

void SurfaceRows::removeRow(QWidget* row)
{
    if (std::find(m_rows.begin(), m_rows.end(), row) == m_rows.end()) return;
    // Its separator goes when the row is destroyed.
    delete row;
}

void SurfaceRows::placeSeparators()
{
    // With rows shown, hidden, shown, only the third hairline shows: the first row has nothing
    // above it and the second is hidden.
    bool above = false;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        // isHidden ignores hidden ancestors, so the hairlines are right before the surface itself
        // is on screen.
        const bool shown = !m_rows[i]->isHidden();
        m_separators[i]->setVisible(shown && above);
        above = above || shown;
    }
}

bool SurfaceRows::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) &&
        std::find(m_rows.begin(), m_rows.end(), watched) != m_rows.end())
        placeSeparators();
    // The event is only watched, so it still reaches the row.
    return QWidget::eventFilter(watched, event);
}

void SurfaceRows::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(chromeColor(*this, Palette::Name::surface));
    painter.drawRoundedRect(QRectF(rect()), GroupOutlines::radius, GroupOutlines::radius);
}

}  // namespace quorlen
