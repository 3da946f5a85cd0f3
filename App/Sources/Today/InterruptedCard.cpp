/*
 * Builds a warning and a row of choices for one interrupted write, and turns the chosen answer
 * into a call on the task intents. The choices are fixed at construction from the writer's state,
 * so a restore that comes to need confirmation shows as such only in a card built afterwards. The
 * outer widget paints the box behind `m_card`, while a refusal sits below it, outside the box.
 */
#include "Today/InterruptedCard.h"

#include "Cards/ChoiceRow.h"
#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/Typeface.h"
#include "Tasks/TaskIntents.h"
#include "Tasks/TasksWriter.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

QLabel* label(const QString& text, const QFont& font, const QColor& colour, QWidget* parent)
{
    auto* shown = new QLabel(text, parent);
    // Plain text keeps a file name or message with markup characters in it from being read as rich
    // text.
    shown->setTextFormat(Qt::PlainText);
    shown->setWordWrap(true);
    shown->setFont(font);
    QPalette colours = shown->palette();
    colours.setColor(QPalette::WindowText, colour);
    shown->setPalette(colours);
    return shown;
}

}  // namespace

InterruptedCard::InterruptedCard(const InterruptedWrite& write, const TasksWriter& writer,
                                 TaskIntents& intents, bool showsRefusal, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"interruptedCard"_s);
    const Look look = Look::of(palette(), false);
    const QString shown = name(write);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(Metrics::answerSpacing());
    m_card = new QWidget(this);
    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(Metrics::cardMargins());
    column->setSpacing(Metrics::cardLineSpacing());
    column->addWidget(label(shown + u" may be half-written"_s, Typeface::sized(13, QFont::DemiBold),
                            Palette::terracotta(look), m_card));

    // The choices run long after the constructor returns: they hold a copy of the write, and a
    // plain pointer to the intents, which must outlive the card.
    TaskIntents* act = &intents;
    const InterruptedWrite kept = write;
    // `answered` is told before the intent acts, and is looked up at the click, so it may be set
    // once the card is built. Opening the file does not pass through here and so is not reported
    // as an answer.
    auto resolve = [this, act, kept](bool restore, bool overwriting) {
        if (answered) answered(kept.id);
        act->resolveInterrupted(kept, restore, overwriting);
    };
    std::vector<Choice> choices;
    choices.push_back(
        Choice{u"Open "_s + shown, [act, file = write.file] { act->open(file); }, true, {}, {}});
    // Once the writer said the file holds neither version, restoring again is the user's
    // confirmation that the bytes there now may go.
    if (writer.restoreAsksConfirmation() == write.id)
        choices.push_back(Choice{u"Restore Anyway"_s,
                                 [resolve] { resolve(true, true); },
                                 true,
                                 u"Put the original back over what the file holds now"_s,
                                 {}});
    else
        choices.push_back(Choice{u"Restore Original"_s,
                                 [resolve] { resolve(true, false); },
                                 true,
                                 u"Put the file back as it was before the write"_s,
                                 {}});
    choices.push_back(Choice{u"Keep File"_s,
                             [resolve] { resolve(false, false); },
                             true,
                             u"Keep the file as it is now"_s,
                             {}});
    m_row = new ChoiceRow(std::move(choices), true, m_card);
    column->addWidget(m_row);
    outer->addWidget(m_card);

    // The refusal is not matched against this write's id, so the caller's flag alone ties it to
    // the right card. Without the flag or a refusal, `m_refusal` stays null.
    if (showsRefusal)
        if (const auto& refusal = writer.interruptedRefusal()) {
            m_refusal =
                label(refusal->message, Typeface::sized(12), Palette::terracotta(look), this);
            m_refusal->setObjectName(u"interruptedRefusal"_s);
            m_refusal->setContentsMargins(Metrics::rowMargins());
            outer->addWidget(m_refusal);
        }
}

QString InterruptedCard::name(const InterruptedWrite& write)
{
    // The part after the last slash: `notes/today.md` gives `today.md`, and a path without a slash
    // comes back whole.
    return write.file.path.section(u'/', -1);
}

void InterruptedCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const Look look = Look::of(palette(), false);
    // A one pixel pen is centred on its path, so the half pixel inset puts the border on whole
    // pixels: a card 100 wide is outlined from 0.5 to 99.5.
    const QRectF box = QRectF(m_card->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, Metrics::cardRadius(), Metrics::cardRadius());
    painter.fillPath(shape, Palette::surface(look));
    QColor line = Palette::terracotta(look);
    // Scales the colour's own alpha, so one that is already translucent gets fainter still.
    line.setAlphaF(line.alphaF() * 0.6);
    painter.setPen(QPen(line, 1));
    painter.drawPath(shape);
}

}  // namespace quorlen
