/*
 * Lays out one row with a folder glyph, two lines of text and a Follow button, all built once in
 * the constructor from the link and its root. Nothing here is updated later, so a changed link
 * needs a new widget. The button only calls the function it was given; the widget itself stores no
 * setting.
 */
#include "Settings/LinkOffer.h"

#include "Panel/ChromeLook.h"
#include "Settings/DisplayPath.h"
#include "Settings/FolderGlyph.h"
#include "Settings/SettingsType.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

LinkOffer::LinkOffer(const FolderLink& link, const Library::Root& root,
                     std::function<void()> follow, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"linkOffer"_s);
    setToolTip(
        u"Links aren't followed on their own. Follow watches where this one points as a "
        u"folder of its own."_s);
    QPalette colours = palette();
    const QColor sage = chromeColor(*this, Palette::Name::sage);
    // Set on the widget itself so that the path label inherits it; the second label gets a fainter
    // copy of the same colour.
    colours.setColor(QPalette::WindowText, sage);
    setPalette(colours);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 2, 8, 2);
    row->setSpacing(8);
    row->addWidget(new FolderGlyph(true, this));
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(SettingsType::settings(13));
    // Plain text keeps markup characters in a path literal, and the ignored width stops a long
    // path from forcing the row wider.
    auto* where = new QLabel(link.path + u"/ \u2192 "_s + DisplayPath::of(link.target), this);
    where->setTextFormat(Qt::PlainText);
    where->setFont(mono);
    where->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(where);
    auto* holder =
        new QLabel(u"A symlink in "_s + DisplayPath::of(root.info.url) + u", not watched"_s, this);
    QFont small = holder->font();
    small.setPointSizeF(SettingsType::settings(12));
    holder->setFont(small);
    QPalette faded = holder->palette();
    QColor dimmed = sage;
    dimmed.setAlphaF(0.85);
    faded.setColor(QPalette::WindowText, dimmed);
    holder->setPalette(faded);
    column->addWidget(holder);
    row->addLayout(column, 1);
    m_button = new QPushButton(u"Follow"_s, this);
    m_button->setObjectName(u"followLink"_s);
    m_button->setAccessibleName(u"Follow "_s + link.path);
    // Called without a check, so the function passed in must not be empty.
    connect(m_button, &QPushButton::clicked, this, [follow = std::move(follow)] { follow(); });
    row->addWidget(m_button);
}

}  // namespace quorlen
