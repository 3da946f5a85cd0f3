/*
 * Turns an agent map into a column of labels: for each place a header, then its sessions with
 * their lanes and hand-offs. The widgets are made in one pass from the stored map and hold no
 * state of their own. Texts take their colours from the palette when they are made, so a palette
 * change throws the whole content away and builds it again. Static helpers give the colour of a
 * place and the plain wording of the lines, which also serves as their accessible names.
 */
#include "Clipboard/AgentMapList.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/Typeface.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The session's dot, a circle filled with its place's colour.
class Dot final : public QWidget {
public:
    Dot(Palette::Name colour, QWidget* parent) : QWidget(parent), m_colour(colour)
    {
        setObjectName(u"agentDot"_s);
        setProperty("tone", int(colour));
        setFixedSize(8, 13);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Looked up at each paint, so the dot keeps only the colour's name and not a fixed value.
        painter.setBrush(chromeColor(*this, m_colour));
        // The circle starts 5 down and is 8 high, so it ends at 13, the bottom of the widget; the
        // gap above lowers it towards the middle of the first text line.
        painter.drawEllipse(QRectF(0, 5, 8, 8));
    }

private:
    Palette::Name m_colour;
};

QLabel* text(const QString& value, const QFont& font, Palette::Name colour, QWidget* parent)
{
    auto* label = new QLabel(value, parent);
    // Names, paths and lanes come from the map, so anything in them that looks like markup is
    // shown as written.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette colours = label->palette();
    // The colour is fixed here from the parent's palette; changeEvent() makes the labels again
    // when that palette changes.
    colours.setColor(QPalette::WindowText, chromeColor(*parent, colour));
    label->setPalette(colours);
    return label;
}

QString coloured(const QString& value, const QColor& colour, int weight)
{
    // The value goes in last, so a "%1" inside it is not taken for a placeholder, and it is
    // escaped because the labels read this as rich text.
    return u"<span style=\"color:%1; font-weight:%2\">%3</span>"_s.arg(colour.name())
        .arg(weight)
        .arg(value.toHtmlEscaped());
}

}  // namespace

AgentMapList::AgentMapList(AgentMap map, QWidget* parent) : QWidget(parent), m_map(std::move(map))
{
    setObjectName(u"agentMapList"_s);
    build();
}

const std::vector<Palette::Name>& AgentMapList::colours()
{
    static const std::vector<Palette::Name> six{Palette::Name::sage, Palette::Name::clay,
                                                Palette::Name::oak,  Palette::Name::amber,
                                                Palette::Name::moss, Palette::Name::terracotta};
    return six;
}

Palette::Name AgentMapList::colour(const AgentMap& map, std::size_t place)
{
    // The range is tested before the place is read, so a position past the end gives faint as
    // well.
    if (place >= map.places.size() || !map.places[place].path) return Palette::Name::faint;
    // The colours repeat after six: position 7 takes index 1, clay. Places without a path still
    // use up a position, so in a map of path, no path, path the dots are sage, faint and oak.
    return colours()[place % colours().size()];
}

QString AgentMapList::sessionLine(const AgentMap::Place& place, const AgentMap::Session& session)
{
    return place.shortName(session.name) + u" \u00B7 "_s + session.role;
}

QString AgentMapList::handoffLine(const AgentMap::Place& place, const AgentMap::Handoff& handoff)
{
    return u"\u2192 "_s + place.shortName(handoff.to) + u": "_s + handoff.what;
}

void AgentMapList::build()
{
    // Installed as the widget's layout by its constructor, which works only while the widget has
    // none; changeEvent() therefore deletes the old one before calling here.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Metrics::scaled(10));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The system's fixed-width family at the size Typeface gives, so that paths follow the same
    // sizing as the other texts.
    mono.setPointSizeF(Typeface::sized(10).pointSizeF());
    for (std::size_t i = 0; i < m_map.places.size(); ++i) {
        const AgentMap::Place& place = m_map.places[i];
        const Palette::Name tone = colour(m_map, i);
        auto* block = new QVBoxLayout();
        block->setSpacing(Metrics::scaled(2));
        auto* header = new QHBoxLayout();
        header->setSpacing(Metrics::scaled(6));
        QFont heading = Typeface::sized(10.5, QFont::Bold);
        heading.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
        QLabel* name = text(place.name.toUpper(), heading, Palette::Name::dim, this);
        name->setObjectName(u"agentPlace"_s);
        // The name keeps its full width while the path beside it ignores its own size hint and may
        // shrink to nothing, so a long path can't squeeze the name.
        name->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        header->addWidget(name);
        header->addStretch(1);
        if (place.path) {
            QLabel* path = text(*place.path, mono, Palette::Name::faint, this);
            path->setObjectName(u"agentPath"_s);
            // The label shows a shortened path, so the tooltip carries the whole one.
            path->setToolTip(*place.path);
            path->setMinimumWidth(0);
            path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            path->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Shortened in the middle to the room left once the name is whole.
            path->setText(QFontMetrics(mono).elidedText(*place.path, Qt::ElideMiddle, 240));
            header->addWidget(path, 1);
        }
        block->addLayout(header);
        for (const AgentMap::Session& session : place.sessions) {
            auto* row = new QHBoxLayout();
            row->setContentsMargins(Metrics::scaled(4), Metrics::scaled(3), Metrics::scaled(4),
                                    Metrics::scaled(3));
            row->setSpacing(Metrics::scaled(7));
            // Aligned to the top, so the dot stays by the first line when the texts wrap or a lane
            // and hand-offs follow.
            row->addWidget(new Dot(tone, this), 0, Qt::AlignTop);
            auto* lines = new QVBoxLayout();
            lines->setSpacing(Metrics::scaled(1));
            auto* first = new QLabel(this);
            first->setObjectName(u"agentSession"_s);
            first->setWordWrap(true);
            first->setTextFormat(Qt::RichText);
            first->setFont(Typeface::sized(12));
            // The label's text is full of spans, so assistive technology gets the plain line
            // instead.
            first->setAccessibleName(sessionLine(place, session));
            // One label with two runs, not two labels, so name and role wrap together as one
            // sentence.
            first->setText(coloured(place.shortName(session.name),
                                    chromeColor(*this, Palette::Name::text), 600) +
                           coloured(u" \u00B7 "_s + session.role,
                                    chromeColor(*this, Palette::Name::dim), 400));
            lines->addWidget(first);
            // A session without a lane gets no label at all, and so no blank line either.
            if (session.lane) {
                QLabel* lane = text(*session.lane, Typeface::sized(11.5), Palette::Name::dim, this);
                lane->setObjectName(u"agentLane"_s);
                lane->setWordWrap(true);
                lines->addWidget(lane);
            }
            for (const AgentMap::Handoff& handoff : session.handoffs) {
                auto* line = new QLabel(this);
                line->setObjectName(u"agentHandoff"_s);
                line->setWordWrap(true);
                line->setFont(Typeface::sized(11));
                // The same plain wording as the coloured runs below; a change to one needs the
                // other changed too.
                line->setAccessibleName(handoffLine(place, handoff));
                const QColor faint = chromeColor(*this, Palette::Name::faint);
                line->setText(coloured(u"\u2192 "_s, faint, 400) +
                              coloured(place.shortName(handoff.to),
                                       chromeColor(*this, Palette::Name::dim), 600) +
                              coloured(u": "_s + handoff.what, faint, 400));
                lines->addWidget(line);
            }
            row->addLayout(lines, 1);
            block->addLayout(row);
        }
        column->addLayout(block);
    }
}

int AgentMapList::heightForWidth(int width) const
{
    // The labels wrap, so the height depends on the width and is asked of the layout, or is 0
    // while there is none.
    return layout() ? layout()->totalHeightForWidth(width) : 0;
}

void AgentMapList::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Without a layout nothing has been built yet, so there is nothing to colour again.
    if (event->type() != QEvent::PaletteChange || !layout()) return;
    // The texts carry their colours; they are set again in the new ones.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    // Deleting a layout doesn't delete the widgets in it, so the labels and dots are deleted
    // separately above. With the old layout still here, build() couldn't install its new one.
    delete layout();
    build();
}

// A click on the map stays on the map: the tile under it stays open.
void AgentMapList::mousePressEvent(QMouseEvent* event)
{
    // Qt passes an ignored mouse event on to the parent widget; accepting it ends it here.
    event->accept();
}

void AgentMapList::mouseReleaseEvent(QMouseEvent* event)
{
    // The release is accepted as well, because QWidget's own handler would ignore it and let it
    // reach the parent.
    event->accept();
}

}  // namespace quorlen
