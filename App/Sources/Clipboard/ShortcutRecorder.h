#pragma once

#include "Clipboard/HotKeyAction.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace quorlen {

class HotKeys;

// The control that shows one action's global shortcut and records a new one: a click starts
// recording, the next combination with Ctrl, Alt or Super becomes the shortcut, Delete or
// Backspace clears it and Escape gives up. While it records, every key press of the app comes
// here and goes nowhere else.
class ShortcutRecorder final : public QWidget {
    Q_OBJECT
public:
    explicit ShortcutRecorder(const HotKeyAction& action, QWidget* parent = nullptr);
    ShortcutRecorder(const HotKeyAction& action, HotKeys& hotKeys, QWidget* parent = nullptr);
    ~ShortcutRecorder() override;

    static inline const QString takenText = QStringLiteral("In use elsewhere");

    // What the shortcut is for, in the name assistive technologies read for the button.
    void setTitle(const QString& title);

    bool recording() const { return m_recording; }
    bool taken() const { return m_taken; }
    QPushButton* recordButton() const { return m_record; }
    QToolButton* clearButton() const { return m_clear; }
    QLabel* takenLabel() const { return m_takenLabel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void start();
    void stop();
    void pressed(const QKeyEvent& event);
    void refresh();

    HotKeyAction m_action;
    HotKeys& m_hotKeys;
    bool m_recording = false;
    bool m_filtering = false;
    bool m_taken = false;
    QString m_title;
    QLabel* m_takenLabel;
    QPushButton* m_record;
    QToolButton* m_clear;
};

}  // namespace quorlen
