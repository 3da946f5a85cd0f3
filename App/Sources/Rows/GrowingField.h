#pragma once

#include <QPlainTextEdit>

#include <functional>
#include <optional>

namespace quorlen {

// A wrapping text field that grows with its text, one line tall when empty and never taller
// than 160 points, that takes the keyboard focus when the host asks, and that turns Return,
// Ctrl+Return and Escape into submit and cancel calls.
class GrowingField : public QPlainTextEdit {
public:
    static constexpr int kMaxHeight = 160;
    static constexpr int kMinWidth = 20;
    static constexpr int kDefaultWidth = 240;

    explicit GrowingField(QWidget* parent = nullptr);

    // The host's text; an equal text is not set again, so the caret and selection survive.
    void setText(const QString& text);
    QString text() const { return toPlainText(); }
    void setLabel(const QString& label);
    void setMono(bool mono);
    void setSelectsAll(bool selectsAll) { m_selectsAll = selectsAll; }
    // Each new number asks the field to take the keyboard focus again, once it is in a window.
    void setFocusRequest(int focus);

    // Called with true when Ctrl was held.
    std::function<void(bool)> onSubmit;
    std::function<void()> onCancel;
    std::function<void(bool)> onFocus;
    std::function<void(const QString&)> onTextChanged;

    // Whether a key press is the Ctrl+Return key equivalent: Return or Enter with exactly Ctrl
    // (Ctrl with Shift, Alt, Meta or the keypad flag is not).
    static bool isCtrlReturn(int key, Qt::KeyboardModifiers modifiers);
    // How many submits went through the key-equivalent path.
    int keyEquivalents() const { return m_keyEquivalents; }

    // The size for a proposed width (240 when none): at least 20 wide, as tall as the text
    // (a single space when empty), rounded up, at most 160.
    QSize sizeFor(std::optional<int> width) const;
    QFont fieldFont() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return sizeFor(width).height(); }
    QSize sizeHint() const override { return sizeFor(std::nullopt); }
    QSize minimumSizeHint() const override { return QSize(kMinWidth, sizeFor(kMinWidth).height()); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void takeFocus();

    bool m_mono = false;
    bool m_selectsAll = false;
    // The focus request last served; -1 so the first one always asks.
    int m_focus = -1;
    // The field has taken the focus at least once in a window.
    bool m_focusedOnce = false;
    int m_keyEquivalents = 0;
};

}  // namespace quorlen
