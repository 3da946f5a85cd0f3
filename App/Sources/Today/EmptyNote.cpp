/*
 * Shows a wrapped note with an optional button beneath it, built once in the constructor; the
 * child widgets belong to the note through Qt's parent ownership.
 */
#include "Today/EmptyNote.h"

#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/Typeface.h"
#include "Rows/QuietButton.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

EmptyNote::EmptyNote(const QString& text, std::optional<Action> action, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"emptyNote"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Metrics::noteMargins());
    column->setSpacing(Metrics::scaled(6));
    m_text = new QLabel(text, this);
    m_text->setWordWrap(true);
    // Plain text, since a label left to detect the format would render words that look like markup
    // as rich text.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setFont(Typeface::sized(12));
    QPalette colours = m_text->palette();
    colours.setColor(QPalette::WindowText, Palette::faint(Look::of(palette(), false)));
    m_text->setPalette(colours);
    column->addWidget(m_text);
    if (action) {
        m_button = new QuietButton(action->title, this);
        m_button->setFont(Typeface::sized(12, QFont::Medium));
        m_button->setColours(Palette::Name::sage);
        // The handler keeps its own copy of `run`, because `action` ends with the constructor, and
        // an empty function is skipped, as calling one throws.
        connect(m_button, &QAbstractButton::clicked, this, [run = action->run] {
            if (run) run();
        });
        column->addWidget(m_button, 0, Qt::AlignLeft);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString EmptyNote::text() const
{
    return m_text->text();
}

}  // namespace quorlen
