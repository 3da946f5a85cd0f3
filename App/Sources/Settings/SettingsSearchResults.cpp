/*
 * Shows what the search text finds as clickable rows, or a message when it finds nothing. The
 * nav's changed signal drives refresh(), which compares the query with the one last shown, drops
 * the old rows and builds new ones from SettingsSearch::results(). Clicking a row sends the nav to
 * that result's place. The header and the no-match block take turns, so a rebuild shows one and
 * hides the other.
 */
#include "Settings/SettingsSearchResults.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Settings/PaneIcon.h"
#include "Settings/SettingsNav.h"
#include "Settings/SettingsType.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// One result: the pane's icon, the entry's name with the query marked, and its path.
class ResultRow final : public QAbstractButton {
public:
    ResultRow(const SettingsSearch::Result& result, const QString& query, QWidget* parent)
        : QAbstractButton(parent)
    {
        // The button's own text is not painted, since paintEvent() draws only the hover fill; the
        // labels below show the name.
        setText(result.entry.name);
        setAccessibleName(result.entry.name);
        setCursor(Qt::PointingHandCursor);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(Metrics::scaled(8), Metrics::scaled(6), Metrics::scaled(8),
                                 Metrics::scaled(6));
        line->setSpacing(int(SettingsType::settings(10)));
        line->addWidget(new PaneIcon(result.tab, 22, this));
        auto* column = new QVBoxLayout;
        column->setSpacing(Metrics::textLineSpacing());
        auto* name = new QLabel(this);
        // Set explicitly because marked() returns escaped text even without a match, and the label
        // must decode it as HTML.
        name->setTextFormat(Qt::RichText);
        name->setText(marked(result.entry.name, query));
        column->addWidget(name);
        auto* path = new QLabel(SettingsSearch::pathLine(result.tab, result.entry), this);
        QFont small = path->font();
        small.setPointSizeF(SettingsType::settings(12));
        path->setFont(small);
        QPalette colours = path->palette();
        colours.setColor(QPalette::WindowText, chromeColor(*this, Palette::Name::dim));
        path->setPalette(colours);
        column->addWidget(path);
        line->addLayout(column, 1);
    }

    QString marked(const QString& name, const QString& query) const
    {
        const auto mark = SettingsSearch::marked(name, query);
        if (!mark) return name.toHtmlEscaped();
        QColor back = chromeColor(*this, Palette::Name::sage);
        back.setAlphaF(0.22f);
        // The offsets belong to the unescaped name, so it is cut first and each piece escaped
        // after; escaping first would lengthen an ampersand and shift the cuts. With "Dock size"
        // and the query "size" the pieces are "Dock ", "size" and nothing.
        return name.left(mark->first).toHtmlEscaped() + u"<span style=\"background-color:"_s +
               back.name(QColor::HexArgb) + u"\">"_s +
               name.mid(mark->first, mark->second).toHtmlEscaped() + u"</span>"_s +
               name.mid(mark->first + mark->second).toHtmlEscaped();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!underMouse()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(chromeColor(*this, Palette::Name::overlay));
        painter.drawRoundedRect(QRectF(rect()), Metrics::rowRadius(), Metrics::rowRadius());
    }
    // paintEvent() depends on underMouse(), so both crossings ask for a repaint; without that the
    // fill could linger or come late.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
};

}  // namespace

// m_rows is built on m_list and m_noMatch on m_none, so the class must keep declaring each parent
// before its child.
SettingsSearchResults::SettingsSearchResults(SettingsNav& nav, SettingsSearch::Extra extra,
                                             QWidget* parent)
    : QWidget(parent),
      m_nav(nav),
      m_extra(std::move(extra)),
      m_header(new QLabel(this)),
      m_list(new QWidget(this)),
      m_rows(new QVBoxLayout(m_list)),
      m_none(new QWidget(this)),
      m_noMatch(new QLabel(m_none))
{
    auto* column = new QVBoxLayout(this);
    const int side = int(SettingsType::settings(20));
    column->setContentsMargins(side, int(SettingsType::settings(12)), side, side);
    QFont bold = m_header->font();
    bold.setPointSizeF(SettingsType::settings(14));
    bold.setWeight(QFont::DemiBold);
    m_header->setFont(bold);
    column->addWidget(m_header);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    column->addWidget(m_list);
    auto* none = new QVBoxLayout(m_none);
    none->setContentsMargins(0, 0, 0, 0);
    none->setSpacing(Metrics::textLineSpacing());
    m_noMatch->setTextFormat(Qt::PlainText);
    none->addWidget(m_noMatch);
    auto* hint = new QLabel(SettingsSearch::hintText(), m_none);
    QFont small = hint->font();
    small.setPointSizeF(SettingsType::settings(12));
    hint->setFont(small);
    QPalette colours = hint->palette();
    colours.setColor(QPalette::WindowText, chromeColor(*this, Palette::Name::dim));
    hint->setPalette(colours);
    none->addWidget(hint);
    column->addWidget(m_none);
    column->addStretch(1);
    connect(&m_nav, &SettingsNav::changed, this, &SettingsSearchResults::refresh);
    refresh();
}

QString SettingsSearchResults::headerText() const
{
    // isHidden() reports the header's own flag, so the text is returned even while the whole page
    // is off screen.
    return m_header->isHidden() ? QString() : m_header->text();
}

QString SettingsSearchResults::noMatchText() const
{
    return m_none->isHidden() ? QString() : m_noMatch->text();
}

QList<QWidget*> SettingsSearchResults::rows() const
{
    // Direct children only, or the icons and labels inside the rows would be listed too.
    return m_list->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

void SettingsSearchResults::refresh()
{
    if (!m_nav.searching()) {
        // Forgetting the query makes a later search for the same text rebuild instead of stopping
        // at the comparison below.
        m_shownQuery.clear();
        return;
    }
    if (m_nav.query() == m_shownQuery) return;
    m_shownQuery = m_nav.query();
    for (QWidget* row : rows()) {
        row->hide();
        // Deletion waits for the event loop, so a row still delivering its click is not destroyed
        // under it. Detaching the row takes it out of rows() and the layout at once.
        row->deleteLater();
        row->setParent(nullptr);
    }
    const auto results = SettingsSearch::results(m_nav.query(), m_extra);
    m_header->setVisible(!results.empty());
    m_header->setText(SettingsSearch::countText(results.size()));
    m_none->setVisible(results.empty());
    m_noMatch->setText(SettingsSearch::noMatchText(m_nav.query()));
    for (const auto& result : results) {
        auto* row = new ResultRow(result, m_nav.query(), m_list);
        m_rows->addWidget(row);
        // The result is captured by value, as the list it comes from ends with this call.
        connect(row, &QAbstractButton::clicked, this, [this, result] {
            m_nav.open(result.tab, result.entry.site, std::nullopt, false);
            m_nav.setUnfold(result.entry.unfolds);
        });
    }
}

}  // namespace quorlen
