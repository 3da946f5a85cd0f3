#pragma once

#include "Sites/Post.h"

#include <QWidget>

class QLabel;

namespace quorlen {

class ChoiceRow;
class PostsController;

// Asks before a draft that still has open tasks, or is the focus, is published: one sentence
// saying why, and the choices to publish anyway (keeping or ending the focus) or to cancel.
// It stands in the post's page in place of its actions while the controller's
// `publishAsking()` names the post; it never blocks: every choice first clears that, so the
// warning goes at once, whatever the write then does.
class PublishWarning final : public QWidget {
    Q_OBJECT

public:
    // `open` is the post's open task count as its host counts it; `focus` whether the post is
    // the focus.
    PublishWarning(const Post& post, PostsController& posts, int open, bool focus,
                   QWidget* parent = nullptr);

    // The warning for the post when the controller is asking about it, counted as the post's
    // page counts; null otherwise.
    static PublishWarning* asking(const Post& post, PostsController& posts,
                                  QWidget* parent = nullptr);

    // The sentence: the open-task part, then the focus part, joined by a space.
    static QString text(int open, bool focus, bool titleFocus);

    QLabel* sentence() const { return m_sentence; }
    ChoiceRow* choices() const { return m_choices; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void paintColours();

    QLabel* m_sentence = nullptr;
    ChoiceRow* m_choices = nullptr;
};

}  // namespace quorlen
