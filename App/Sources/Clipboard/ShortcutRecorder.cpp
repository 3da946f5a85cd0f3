/*
 * Shows one action's shortcut on a button and turns the next suitable key press into a new one.
 * start() and stop() bracket a recording: start() puts an event filter on the application and
 * grabs the keyboard, and stop() undoes both. A press travels from eventFilter() to pressed(),
 * which hands the combination to HotKeys. The widget keeps no copy of the shortcut: refresh()
 * reads it from HotKeys again whenever shortcutsChanged arrives or the recorder's own state
 * changes.
 */
#include "Clipboard/ShortcutRecorder.h"

#include "Clipboard/HotKeys.h"
#include "Settings/SymbolMark.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace quorlen {

ShortcutRecorder::ShortcutRecorder(const HotKeyAction& action, QWidget* parent)
    : ShortcutRecorder(action, HotKeys::shared(), parent)
{
}

ShortcutRecorder::ShortcutRecorder(const HotKeyAction& action, HotKeys& hotKeys, QWidget* parent)
    : QWidget(parent),
      m_action(action),
      m_hotKeys(hotKeys),
      m_takenLabel(new QLabel(takenText, this)),
      m_record(new QPushButton(this)),
      m_clear(new QToolButton(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_takenLabel->setObjectName(u"shortcutTaken"_s);
    m_takenLabel->setForegroundRole(QPalette::PlaceholderText);
    QFont caption = m_takenLabel->font();
    caption.setPointSizeF(caption.pointSizeF() * 11 / 13);
    m_takenLabel->setFont(caption);
    m_takenLabel->setAccessibleName(takenText);
    row->addWidget(m_takenLabel);

    m_record->setObjectName(u"recordShortcut"_s);
    m_record->setMinimumWidth(130);
    // Push buttons in a QDialog are auto-default, and Enter could then start a recording by
    // accident.
    m_record->setAutoDefault(false);
    row->addWidget(m_record);
    connect(m_record, &QPushButton::clicked, this, [this] {
        if (m_recording)
            stop();
        else
            start();
    });

    m_clear->setObjectName(u"clearShortcut"_s);
    m_clear->setAutoRaise(true);
    m_clear->setFixedSize(22, 22);
    m_clear->setToolTip(u"Clear the shortcut"_s);
    m_clear->setAccessibleName(u"Clear the shortcut"_s);
    m_clear->setFocusPolicy(Qt::TabFocus);
    auto* mark = new SymbolMark(u"xmark.circle.fill"_s, 13, Palette::Name::dim, m_clear);
    // The mark is a child lying over the button, so it must let the mouse through for the button
    // to get the click.
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* inside = new QHBoxLayout(m_clear);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->addWidget(mark, 0, Qt::AlignCenter);
    row->addWidget(m_clear);
    connect(m_clear, &QToolButton::clicked, this,
            [this] { m_hotKeys.set(std::nullopt, m_action); });

    // The clear button does not call refresh() itself; it relies on this signal to redraw.
    connect(&m_hotKeys, &HotKeys::shortcutsChanged, this, &ShortcutRecorder::refresh);
    refresh();
}

ShortcutRecorder::~ShortcutRecorder()
{
    if (m_filtering) qApp->removeEventFilter(this);
    if (QWidget::keyboardGrabber() == m_record) m_record->releaseKeyboard();
}

void ShortcutRecorder::setTitle(const QString& title)
{
    m_title = title;
    refresh();
}

void ShortcutRecorder::start()
{
    m_taken = false;
    m_recording = true;
    if (!m_filtering) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
    // The whole keyboard comes here while recording, so a combination another program (or
    // another of this app's shortcuts) holds reaches the recorder instead of that program.
    if (m_record->isVisible()) m_record->grabKeyboard();
    refresh();
}

void ShortcutRecorder::stop()
{
    // hideEvent() calls this on every hide, recording or not; with nothing to undo, only the
    // redraw is left.
    m_recording = false;
    if (m_filtering) {
        qApp->removeEventFilter(this);
        m_filtering = false;
    }
    // Another widget may have taken the keyboard since, so only the button's own grab is released.
    if (QWidget::keyboardGrabber() == m_record) m_record->releaseKeyboard();
    refresh();
}

bool ShortcutRecorder::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_recording) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Taken here, so no menu or window shortcut fires; the press itself follows.
            event->accept();
            return true;
        case QEvent::KeyPress:
            pressed(*static_cast<QKeyEvent*>(event));
            return true;
        // Mouse events and key releases go on as usual, so a second click on the button can end
        // the recording.
        default:
            return QWidget::eventFilter(watched, event);
    }
}

void ShortcutRecorder::pressed(const QKeyEvent& event)
{
    // These keys are tested before any modifier, so Ctrl+Backspace clears the shortcut too and
    // cannot be recorded as one.
    switch (event.key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            m_hotKeys.set(std::nullopt, m_action);
            stop();
            return;
        case Qt::Key_Escape:
            stop();
            return;
        default:
            break;
    }
    const auto shortcut = Shortcut::made(event);
    if (!shortcut) return;  // recording goes on
    // m_taken is set before stop(), whose refresh() shows or hides the "In use elsewhere" note by
    // it.
    m_taken = !m_hotKeys.set(*shortcut, m_action);
    stop();
}

void ShortcutRecorder::hideEvent(QHideEvent* event)
{
    // A hidden recorder must not go on swallowing the app's key presses.
    stop();
    QWidget::hideEvent(event);
}

void ShortcutRecorder::refresh()
{
    const auto shortcut = m_hotKeys.shortcut(m_action);
    const bool shows = shortcut && !m_recording;
    m_record->setText(m_recording ? u"Type a shortcut…"_s
                      : shortcut  ? shortcut->display()
                                  : u"Record Shortcut"_s);
    m_record->setToolTip(m_recording ? u"Press the keys for the shortcut"_s
                                     : u"Click to record a shortcut"_s);
    QFont font = QApplication::font();
    // Only the families are replaced, so the size and weight of the application font stay.
    if (shows) font.setFamilies(QFontDatabase::systemFont(QFontDatabase::FixedFont).families());
    m_record->setFont(font);
    m_record->setAccessibleDescription(m_record->toolTip());
    // The name contains the button's text, so it is made again at each refresh: the title "Panel"
    // gives "Panel shortcut: Ctrl+Alt+Space".
    if (!m_title.isEmpty())
        m_record->setAccessibleName(m_title + u" shortcut: "_s + m_record->text());
    m_clear->setVisible(shows);
    m_takenLabel->setVisible(m_taken);
}

}  // namespace quorlen
