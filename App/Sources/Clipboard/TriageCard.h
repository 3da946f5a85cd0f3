#pragma once

#include "Clipboard/ClipboardEntry.h"
#include "Model/TriageChoice.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace quorlen {

class ChoiceRow;
class ClipboardController;
class ProgressBar;
class TriageChip;
class TriageFoldedLine;
class TriageNoteField;
class TriagePencil;
class TriageStatusLine;

// The open tile of a copied triage list: how many items are left to sort and a bar of the
// sorted share, then each item, open with its Plan, Later and Drop chips and note pencil, or
// folded to one line once decided; under them the line that says where Plan and Later write,
// and the Copy and Copy Summary buttons. It keeps nothing but the keyboard: every decision,
// note, fold and open note editor lives on the copy or the controller, and the card follows
// the controller's changes, rebuilding only the rows whose look changed.
class TriageCard final : public QWidget {
    Q_OBJECT

public:
    TriageCard(const ClipboardEntry& entry, ClipboardController& clipboard,
               QWidget* parent = nullptr);
    ~TriageCard() override;

    // The copy as the card last drew it.
    const ClipboardEntry& entry() const { return m_entry; }
    QLabel* header() const { return m_header; }
    ProgressBar* bar() const { return m_bar; }
    TriageStatusLine* statusLine() const { return m_status; }
    ChoiceRow* actions() const { return m_actions; }

    // The parts of an item's row as shown now; null where the row shows another form.
    QWidget* row(qsizetype index) const;
    QLabel* number(qsizetype index) const;
    TriageChip* chip(qsizetype index, TriageChoice choice) const;
    TriagePencil* pencil(qsizetype index) const;
    TriageNoteField* noteField(qsizetype index) const;
    TriageFoldedLine* foldedLine(qsizetype index) const;

    // The item of this copy whose note editor is open.
    std::optional<qsizetype> editing() const;

protected:
    // A click on the card's background stays here rather than closing the tile.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // What a row's widgets are built from: a change of any of it builds the row again.
    struct Shape {
        bool folded = false;
        std::optional<TriageChoice> picked;
        std::optional<QString> phase;
        bool editing = false;
        QString note;  // the pencil's; left out while the field is open
        bool operator==(const Shape&) const = default;
    };
    struct Row {
        Shape shape;
        QWidget* widget = nullptr;
        QLabel* number = nullptr;
        std::array<TriageChip*, 3> chips{};
        TriagePencil* pencil = nullptr;
        TriageNoteField* field = nullptr;
        TriageFoldedLine* folded = nullptr;
    };
    struct Buttons {
        bool copied = false;
        bool summaryCopied = false;
        bool summary = false;
        bool operator==(const Buttons&) const = default;
    };

    // Draws the copy as the controller holds it now; `whole` builds every part again.
    void refresh(bool whole = false);
    void redraw(bool whole);
    Shape shapeOf(qsizetype index) const;
    Row build(qsizetype index, const Shape& shape);
    void pick(qsizetype index, TriageChoice choice);
    void closeNote(qsizetype index);
    const ClipboardEntry* current() const;

    ClipboardEntry m_entry;
    QPointer<ClipboardController> m_clipboard;
    QLabel* m_header = nullptr;
    ProgressBar* m_bar = nullptr;
    QVBoxLayout* m_rows = nullptr;
    std::vector<Row> m_shown;
    TriageStatusLine* m_status = nullptr;
    QVBoxLayout* m_column = nullptr;
    ChoiceRow* m_actions = nullptr;
    std::optional<Buttons> m_buttons;
    bool m_refreshing = false;
    bool m_again = false;
    bool m_whole = false;
    bool m_dying = false;
};

}  // namespace quorlen
