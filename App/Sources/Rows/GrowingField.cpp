/*
 * Adapts a plain text edit into a field whose height follows its text and whose submit and cancel
 * keys go to callbacks. A text change invalidates the layout's size, and the layout then asks
 * sizeFor() again, which measures the text in a separate document. Focus requests are served one
 * event loop turn later by takeFocus(), and showEvent() retries while the field has never yet
 * taken a request.
 */
#include "Rows/GrowingField.h"

#include "Panel/Typeface.h"
#include "Settings/SettingsType.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QTextDocument>
#include <QTimer>

#include <cmath>

namespace quorlen {

GrowingField::GrowingField(QWidget* parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("growingField"));
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setBackgroundVisible(false);
    setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    document()->setDocumentMargin(0);
    setViewportMargins(0, 0, 0, 0);
    setContentsMargins(0, 0, 0, 0);
    // It takes whatever width it is offered.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Without this flag the layout would not ask for a height that fits the wrapped width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setFont(fieldFont());
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // The layout has to learn of the new size before the host hears of the text. Text set
        // through setText() arrives here too, not just typing.
        updateGeometry();
        if (onTextChanged) onTextChanged(toPlainText());
    });
}

void GrowingField::setText(const QString& text)
{
    // This also ends the loop in which the host answers onTextChanged by writing the same text
    // back.
    if (toPlainText() == text) return;
    setPlainText(text);
}

void GrowingField::setLabel(const QString& label)
{
    setAccessibleName(label);
}

void GrowingField::setMono(bool mono)
{
    m_mono = mono;
    const QFont font = fieldFont();
    if (this->font() != font) setFont(font);
    updateGeometry();
}

QFont GrowingField::fieldFont() const
{
    const double size = SettingsType::scaled(m_mono ? 11 : 13);
    if (!m_mono) return Typeface::sized(13);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(size);
    font.setWeight(QFont::Normal);
    return font;
}

QSize GrowingField::sizeFor(std::optional<int> width) const
{
    // A proposal of 10 is measured at 20, and no proposal at 240.
    const int shownWidth = std::max(kMinWidth, width.value_or(kDefaultWidth));
    QTextDocument measure;
    measure.setDefaultFont(font());
    measure.setDocumentMargin(0);
    QTextOption option = measure.defaultTextOption();
    // The wrap mode, font and zero margin must match those of the field itself, or the measured
    // height would differ from the drawn one.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    measure.setDefaultTextOption(option);
    const QString text = toPlainText();
    // An empty field is one line tall.
    measure.setPlainText(text.isEmpty() ? QStringLiteral(" ") : text);
    measure.setTextWidth(shownWidth);
    const int height = int(std::ceil(measure.size().height()));
    // A text 47.2 high gives 48, and one 300 high gives 160, beyond which the field scrolls
    // without a scroll bar.
    return QSize(shownWidth, std::min(height, kMaxHeight));
}

bool GrowingField::isCtrlReturn(int key, Qt::KeyboardModifiers modifiers)
{
    return (key == Qt::Key_Return || key == Qt::Key_Enter) &&
           modifiers == Qt::KeyboardModifiers(Qt::ControlModifier);
}

void GrowingField::keyPressEvent(QKeyEvent* event)
{
    // Tested before the general Return branch, which would also submit but leave the counter
    // unchanged. Ctrl+Shift+Return is not an exact match, so it takes that later branch and still
    // passes true.
    if (isCtrlReturn(event->key(), event->modifiers())) {
        ++m_keyEquivalents;
        if (onSubmit) onSubmit(true);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        if (onCancel) onCancel();
        // Accepted even without a handler, so Escape does not travel on to the parent widget.
        event->accept();
        return;
    }
    // Alt+Return keeps its standard meaning, a line break in the text.
    const bool lineBreak = event->modifiers().testFlag(Qt::AltModifier) &&
                           !event->modifiers().testFlag(Qt::ControlModifier);
    // Shift+Return submits with false. Ctrl+Alt+Return submits with true, since Alt counts as a
    // line break only without Ctrl.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !lineBreak) {
        if (onSubmit) onSubmit(event->modifiers().testFlag(Qt::ControlModifier));
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void GrowingField::setFocusRequest(int focus)
{
    // A repeated number is dropped only after the field has had the focus; before that it
    // schedules another try.
    if (m_focus == focus && m_focusedOnce) return;
    m_focus = focus;
    // The next turn of the event loop, so that the field is in its window first.
    QTimer::singleShot(0, this, [this] { takeFocus(); });
}

void GrowingField::takeFocus()
{
    // Not in a shown window yet: the next request tries again.
    if (!isVisible() || !window()->isVisible()) return;
    m_focusedOnce = true;
    // A field already being typed in keeps its caret and selection.
    if (hasFocus()) return;
    setFocus(Qt::OtherFocusReason);
    if (m_selectsAll) {
        selectAll();
    } else {
        QTextCursor caret = textCursor();
        caret.movePosition(QTextCursor::End);
        setTextCursor(caret);
    }
}

void GrowingField::showEvent(QShowEvent* event)
{
    QPlainTextEdit::showEvent(event);
    // A request made before the field was in a window is served once it is.
    if (m_focus >= 0 && !m_focusedOnce) QTimer::singleShot(0, this, [this] { takeFocus(); });
}

void GrowingField::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    if (onFocus) onFocus(true);
}

void GrowingField::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (onFocus) onFocus(false);
}

}  // namespace quorlen
