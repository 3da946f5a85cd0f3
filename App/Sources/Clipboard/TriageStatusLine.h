#pragma once

#include "Clipboard/TriageCardText.h"
#include "Panel/Tone.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QToolButton;

namespace quorlen {

// The line under a triage card: whether Plan and Later have a plan to write to and what they
// wrote, and, while nothing is written, the menu that files the copy under a project.
class TriageStatusLine final : public QWidget {
    Q_OBJECT

public:
    struct Place {
        QString name;
        std::function<void()> file;  // files the copy there
    };

    explicit TriageStatusLine(QWidget* parent = nullptr);

    // Shows the status in the colours of the look; the menu lists the places, in order.
    void set(const TriageCardText::Status& status, std::vector<Place> places, Look look);

    QLabel* label() const { return m_text; }
    // The menu's button; hidden while the status has no menu.
    QToolButton* menuButton() const { return m_menu; }

private:
    QLabel* m_text = nullptr;
    QToolButton* m_menu = nullptr;
    std::optional<Look> m_look;  // the colours applied last
};

}  // namespace quorlen
