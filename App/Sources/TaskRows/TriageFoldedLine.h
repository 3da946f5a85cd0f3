#pragma once

#include "Model/TriageRecord.h"

#include "Panel/Clickable.h"

#include <functional>
#include <optional>

namespace quorlen {

// The one-line form of a sorted triage item: its number when it has one, its text cut at the
// end (struck through when dropped) and where it went ("Future", "Drop" or the phase). A
// click anywhere opens it again.
class TriageFoldedLine final : public Clickable {
public:
    TriageFoldedLine(std::optional<int> number, const QString& text, TriageRecord record,
                     std::function<void()> open, QWidget* parent = nullptr);

    const TriageRecord& record() const { return m_record; }
    const QString& itemText() const { return m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<int> m_number;
    QString m_text;
    TriageRecord m_record;
};

}  // namespace quorlen
