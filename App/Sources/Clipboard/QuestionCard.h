#pragma once

#include "Clipboard/ClipboardEntry.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace quorlen {

class ClipboardController;
class QuestionCardChip;
class QuestionCardPencil;
class Tween;

// The card of an open copy holding an agent session's numbered questions: each question with
// its offered answers as chips, a note pencil that opens a note field in the chips' line, or an
// answer field where it offers none. Answers and the open note editor live on the controller;
// the card draws what they hold and calls the controller for every change.
class QuestionCard final : public QWidget {
    Q_OBJECT

public:
    QuestionCard(const ClipboardEntry& entry, ClipboardController& clipboard,
                 QWidget* parent = nullptr);
    ~QuestionCard() override;

    // Follows the copy's answers and the tab's note editor.
    void set(const ClipboardEntry& entry);

    QLabel* caption() const { return m_caption; }
    std::vector<QuestionCardChip*> chips(qsizetype question) const;
    QuestionCardPencil* pencil(qsizetype question) const;
    QLineEdit* field(qsizetype question) const;
    // The index of the question whose note editor is open on this copy.
    std::optional<qsizetype> editing() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Row {
        qsizetype index = 0;
        QVBoxLayout* body = nullptr;
        QPointer<QWidget> flow;  // the chips' line, remade when the note editor opens or closes
        std::vector<QuestionCardChip*> chips;
        QPointer<QuestionCardPencil> pencil;
        QPointer<QLineEdit> field;
        bool editorShown = false;
    };

    void build();
    void buildFlow(Row& row, bool editing);
    QLineEdit* makeField(qsizetype index, QWidget* parent);
    void colourField(QLineEdit* field) const;
    // The note field or pencil that took the other's place fades in.
    void grow(QWidget* control);
    const QuestionList::Question& question(qsizetype index) const;
    QString note(qsizetype index) const;

    ClipboardEntry m_entry;
    ClipboardController& m_clipboard;
    QLabel* m_caption = nullptr;
    std::vector<Row> m_rows;
    std::unique_ptr<Tween> m_grow;
};

}  // namespace quorlen
