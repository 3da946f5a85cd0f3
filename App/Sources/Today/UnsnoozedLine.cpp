/*
 * Builds a single row from a dim label, the task's text and an undo button, whose click is passed
 * straight to TaskIntents. The row keeps no state about the task, so taking back the snooze is
 * left to the intents.
 */
#include "Today/UnsnoozedLine.h"

#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/PlatformWording.h"
#include "Panel/Typeface.h"
#include "Rows/QuietButton.h"
#include "Tasks/TaskIntents.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

QLabel* text(const QString& value, Palette::Name colour, QWidget* parent)
{
    auto* label = new QLabel(value, parent);
    // Task text is shown literally, so characters that look like HTML are not rendered as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(Typeface::sized(11));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText,
                     Palette::color(colour, Look::of(label->palette(), false)));
    label->setPalette(colours);
    return label;
}

}  // namespace

UnsnoozedLine::UnsnoozedLine(const QString& shown, TaskIntents& intents, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"unsnoozedLine"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Metrics::rowMargins());
    row->setSpacing(Metrics::itemGap());
    row->addWidget(text(u"Unsnoozed"_s, Palette::Name::dim, this));
    QLabel* task = text(shown, Palette::Name::faint, this);
    // Ignored drops the label's own width from the layout, so a long task cannot push the button
    // out; the stretch of 1 then gives it the space left over.
    task->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(task, 1);
    row->addSpacing(Metrics::scaled(4));
    m_undo = new QuietButton(u"Undo"_s, this);
    m_undo->setFont(Typeface::sized(12, QFont::Medium));
    m_undo->setColours(Palette::Name::sage);
    m_undo->setToolTip(PlatformWording::hint(u"Snooze it again"_s, Qt::Key_Z, Qt::ControlModifier));
    // The lambda holds a plain pointer, so the intents must outlive this row.
    TaskIntents* act = &intents;
    // The notice goes at once; the controller takes back exactly the unsnooze's own write.
    connect(m_undo, &QAbstractButton::clicked, this, [act] { act->undoUnsnooze(); });
    row->addWidget(m_undo);
}

}  // namespace quorlen
