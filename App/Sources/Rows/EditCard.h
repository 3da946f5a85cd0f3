#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace quorlen {

class QuietButton;

// The one inline card in which the panel asks for a short text and a go-ahead: a head naming
// the action and where it goes (optionally a chooser), the field, optional extra controls, an
// optional note (which can warn), an optional refusal, and a foot with an optional choice,
// Cancel and the verb button. The host supplies every text, view and action; the card lays
// them out and enables the verb button. It handles no keys itself: Return and Escape reach the
// host through its field.
class EditCard : public QWidget {
public:
    struct Fields {
        QString action;
        std::optional<QString> destination = std::nullopt;
        // Set: the destination is a chooser, called with the view that was clicked.
        std::function<void(QWidget*)> choose = nullptr;
        QString chooseHelp = {};
        std::optional<QString> note = std::nullopt;
        bool warns = false;
        QString verb;
        std::optional<QString> verbHelp = std::nullopt;
        bool canSubmit = false;
        std::optional<QString> refusal = std::nullopt;
        std::function<void()> cancel = nullptr;
        std::function<void()> submit = nullptr;
        QWidget* field = nullptr;   // the card takes ownership
        QWidget* extra = nullptr;   // shown under the field
        QWidget* choice = nullptr;  // at the start of the foot
    };

    explicit EditCard(Fields fields, QWidget* parent = nullptr);
    // Puts `made` in `host`'s layout where `shown` stood (or at its end), and lets the old card
    // go after the event that drew the new one: its field may be what is being typed in.
    static void replace(QWidget& host, EditCard*& shown, EditCard* made);

    void setCanSubmit(bool canSubmit);
    QuietButton* verbButton() const { return m_verb; }
    QuietButton* cancelButton() const { return m_cancel; }
    QWidget* destinationChip() const { return m_destination; }
    QLabel* noteLabel() const { return m_note; }
    QLabel* refusalLabel() const { return m_refusal; }
    // The verb button's opacity: dimmed while the card cannot submit.
    qreal verbOpacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void recolour();

    Fields m_fields;
    QLabel* m_title;
    QWidget* m_destination = nullptr;
    QLabel* m_note = nullptr;
    QLabel* m_refusal = nullptr;
    QuietButton* m_cancel;
    QuietButton* m_verb;
};

}  // namespace quorlen
