/*
 * Builds the question shown before a post is published and hands the answer back to the posts
 * controller. `asking` is the gate: it makes a widget only for the post the controller is asking
 * about, and takes the open-task count and the focus flag from that same controller. The
 * constructor stacks the sentence over the row of choices, and a choice withdraws the question
 * first and only then, unless it cancels, starts the publishing.
 */
#include "Posts/PublishWarning.h"

#include "Cards/ChoiceRow.h"
#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/Typeface.h"
#include "Posts/PostsController.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

PublishWarning::PublishWarning(const Post& post, PostsController& posts, int open, bool focus,
                               QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"publishWarning"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Metrics::cardLineSpacing());
    m_sentence = new QLabel(text(open, focus, post.titleFocus), this);
    m_sentence->setObjectName(u"publishWarningText"_s);
    m_sentence->setWordWrap(true);
    m_sentence->setTextFormat(Qt::PlainText);
    m_sentence->setFont(Typeface::sized(12));
    column->addWidget(m_sentence);

    // Withdrawing the question can take this widget off the page, so the choices hold a guarded
    // controller pointer and their own copy of the post rather than reach either through `this`.
    QPointer<PostsController> self(&posts);
    // Every choice lets go of the question before anything else it does.
    const auto answered = [self] {
        if (self) self->setPublishAsking(std::nullopt);
        // `self` is read again after the call above, so a controller destroyed meanwhile gives
        // false and nothing is published.
        return bool(self);
    };
    const auto cancel = [answered] { answered(); };
    const auto publish = [answered, self, post] {
        if (answered()) self->publish(post);
    };
    std::vector<Choice> choices;
    if (focus) {
        choices = {Choice{u"Publish As Is"_s, publish, true, u"Publish, keeping its #focus"_s, {}},
                   Choice{u"Cancel"_s, cancel, true, {}, {}},
                   Choice{u"Publish and End Focus"_s,
                          [answered, self, post] {
                              if (answered()) self->publishEndingFocus(post);
                          },
                          true,
                          {},
                          {}}};
    } else {
        choices = {
            Choice{u"Cancel"_s, cancel, true, {}, {}},
            Choice{u"Publish Anyway"_s, publish, true, u"Publish with its tasks still open"_s, {}}};
    }
    m_choices = new ChoiceRow(std::move(choices), true, this);
    column->addWidget(m_choices, 0, Qt::AlignLeft);
    paintColours();
}

PublishWarning* PublishWarning::asking(const Post& post, PostsController& posts, QWidget* parent)
{
    if (posts.publishAsking() != post.file) return nullptr;
    return new PublishWarning(post, posts, posts.openTasks(post), posts.isFocusFile(post.file),
                              parent);
}

QString PublishWarning::text(int open, bool focus, bool titleFocus)
{
    // With `open` 1 and both flags true this gives "1 task still open in this post. Its title has
    // #focus."; with `open` 0 and no focus it gives an empty string.
    QStringList parts;
    if (open >= 1)
        parts << QString::number(open) + u' ' + (open == 1 ? u"task"_s : u"tasks"_s) +
                     u" still open in this post."_s;
    if (focus) parts << (titleFocus ? u"Its title has #focus."_s : u"This post is the focus."_s);
    return parts.join(u' ');
}

void PublishWarning::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange) paintColours();
    QWidget::changeEvent(event);
}

void PublishWarning::paintColours()
{
    QPalette palette = m_sentence->palette();
    // The colour comes from this widget's palette but is set on the label's, so the change does
    // not bring `changeEvent` back here in a loop.
    palette.setColor(QPalette::WindowText, Palette::text(Look::of(this->palette(), false)));
    m_sentence->setPalette(palette);
}

}  // namespace quorlen
