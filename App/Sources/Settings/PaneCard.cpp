/*
 * Lays out a pane's heading card: the icon on the left, and a title over one text label on the
 * right. The constructor decides once which of two forms the label takes. With a detail it is
 * plain text, and resizeEvent cuts it again from the full copy in m_detail whenever the width
 * changes. Without one it is rich text from text(), which wraps and ends in a link that opens in
 * the browser.
 */
#include "Settings/PaneCard.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Settings/PaneIcon.h"
#include "Settings/SettingsStyle.h"
#include "Settings/SettingsType.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

PaneCard::PaneCard(SettingsTab tab, std::optional<QString> title, std::optional<QString> detail,
                   QWidget* parent)
    : QWidget(parent), m_detail(std::move(detail)), m_text(new QLabel(this))
{
    auto* line = new QHBoxLayout(this);
    const int pad = int(SettingsType::settings(12));
    line->setContentsMargins(pad, pad, pad, pad);
    line->setSpacing(pad);
    line->addWidget(new PaneIcon(tab, 32, this), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(Metrics::textLineSpacing());
    auto* heading = new QLabel(title.value_or(SettingsTabs::title(tab)), this);
    QFont font = heading->font();
    font.setPointSizeF(SettingsType::settings(14));
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    column->addWidget(heading);
    QFont small = m_text->font();
    small.setPointSizeF(SettingsType::settings(12));
    m_text->setFont(small);
    SettingsStyle::setLevel(*m_text, SettingsStyle::Level::secondary);
    if (m_detail) {
        // Plain text keeps a detail such as "a<b" from being read as markup.
        m_text->setTextFormat(Qt::PlainText);
        m_text->setText(*m_detail);
    } else {
        m_text->setTextFormat(Qt::RichText);
        m_text->setWordWrap(true);
        m_text->setText(text(tab, std::nullopt, chromeColor(*this, Palette::Name::sage)));
        // QLabel emits linkActivated only while it does not open links itself, so the handler
        // below depends on this being off.
        m_text->setOpenExternalLinks(false);
        connect(m_text, &QLabel::linkActivated, this,
                [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
    }
    column->addWidget(m_text);
    line->addLayout(column, 1);
}

QString PaneCard::text(SettingsTab tab, const std::optional<QString>& detail, const QColor& link)
{
    // Escaping keeps the words as characters in rich text: "R&D" becomes "R&amp;D" and shows as
    // "R&D".
    if (detail) return detail->toHtmlEscaped();
    return SettingsTabs::blurb(tab).toHtmlEscaped() + u" <a style=\"color:"_s + link.name() +
           u"; text-decoration:none\" href=\""_s + SettingsTabs::help(tab).toString() +
           u"\">Learn more…</a>"_s;
}

void PaneCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A detail stays on one line, cut in the middle.
    if (m_detail)
        m_text->setText(m_text->fontMetrics().elidedText(*m_detail, Qt::ElideMiddle,
                                                         std::max(0, m_text->width())));
}

void PaneCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(chromeColor(*this, Palette::Name::edge), 1));
    painter.setBrush(chromeColor(*this, Palette::Name::surface));
    // A pen one unit wide is centred on its path, so the half-unit inset keeps the border whole: a
    // card 200 wide is outlined from 0.5 to 199.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Metrics::sheetRadius(),
                            Metrics::sheetRadius());
}

}  // namespace quorlen
