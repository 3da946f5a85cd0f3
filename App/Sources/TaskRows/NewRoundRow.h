#pragma once

#include "Tasks/TasksDrafts.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QCheckBox;
class QLabel;

namespace quorlen {

class CardField;
class EditCard;
class TaskIntents;
class TasksEditors;

// The inline card that starts a new test round of a test file: the version the round is for,
// whether the result lines are cleared, and which failed tests are logged into the bugs file.
// Edits go to the editors' draft, never to the card's copy; an edit made after the draft
// was dropped does nothing.
class NewRoundRow final : public QWidget {
    Q_OBJECT

public:
    NewRoundRow(RoundDraft round, const TasksEditors& editors, TaskIntents& intents,
                QWidget* parent = nullptr);

    // The destination: the test file's name, then ", after " and the last round's version.
    static QString destination(const RoundDraft& round);
    // The note, worded from whether the round clears the results.
    static QString note(const RoundDraft& round);
    // A failed test's label: "T3. Login" with an id, else its name.
    static QString label(const TestRound::Test& test);
    // The key a failed test is picked and logged by: its id, else its name.
    static QString key(const TestRound::Test& test) { return test.label(); }

    EditCard* card() const { return m_card; }
    CardField* field() const { return m_field; }
    QLabel* changelogNote() const { return m_changelog; }
    QCheckBox* clearBox() const { return m_clear; }
    QLabel* bugsHeading() const { return m_bugs; }
    // One checkbox per failed test, in the summary's order.
    const std::vector<QCheckBox*>& failureBoxes() const { return m_failures; }

private:
    void change(const std::function<void(RoundDraft&)>& edit);
    void submit();
    void cancel();

    RoundDraft m_round;
    QPointer<const TasksEditors> m_editors;
    TaskIntents& m_intents;
    EditCard* m_card = nullptr;
    CardField* m_field;
    QLabel* m_changelog = nullptr;
    QCheckBox* m_clear = nullptr;
    QLabel* m_bugs = nullptr;
    std::vector<QCheckBox*> m_failures;
};

}  // namespace quorlen
