#pragma once

#include "Rows/RefusalText.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace quorlen {

class ChoiceRow;
class PanelState;
class PostsController;

// Why the last action on a post was refused, under the post's row and on its page: the
// refusal's sentence, its detail, and one way out: open the file concerned, or open the
// Folders settings. Its candidate lines are never listed here. It keeps no state: its owner
// builds it again when the controller's refusal changes.
class PostRefusal final : public QWidget {
    Q_OBJECT

public:
    // `state` may be null (no panel around the line): the settings choice then does nothing.
    PostRefusal(RefusalText text, PostsController& posts, PanelState* state,
                QWidget* parent = nullptr);

    QLabel* message() const { return m_message; }
    QLabel* detail() const { return m_detail; }
    // The row of the one choice, or null when the refusal offers none.
    ChoiceRow* choices() const { return m_choices; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void paintColours();

    QLabel* m_message = nullptr;
    QLabel* m_detail = nullptr;
    ChoiceRow* m_choices = nullptr;
};

}  // namespace quorlen
