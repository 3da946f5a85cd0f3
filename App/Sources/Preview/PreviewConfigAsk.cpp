/*
 * Lays the question about a site's preview file above a row of two choices, each of which reports
 * its yes or no with the site to PostsController::answerPreviewConfig; the widget keeps no answer
 * and leaves its removal to its owner.
 */
#include "Preview/PreviewConfigAsk.h"

#include "Cards/ChoiceRow.h"
#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/Typeface.h"
#include "Posts/PostsController.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

PreviewConfigAsk::PreviewConfigAsk(const HugoSite& site, const QString& config,
                                   PostsController& posts, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"previewConfigAsk"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Metrics::scaled(6, 13));
    auto* question = new QLabel(u"Preview with "_s + config + u'?', this);
    question->setFont(Typeface::sized(12));
    question->setWordWrap(true);
    // A copy of the palette with one role changed keeps the label's other colours as they are.
    QPalette colours = question->palette();
    colours.setColor(QPalette::WindowText, chromeColor(*this, Palette::Name::text));
    question->setPalette(colours);
    column->addWidget(question);
    // The handlers run after the constructor has returned, when its references may be gone, so
    // they hold a copy of the site and a guarded pointer: a press once the controller is destroyed
    // does nothing.
    QPointer<PostsController> controller(&posts);
    std::vector<Choice> choices;
    choices.push_back({u"Not Now"_s,
                       [controller, site] {
                           if (controller) controller->answerPreviewConfig(false, site);
                       },
                       true,
                       u"Preview with the command for every site"_s,
                       {}});
    choices.push_back({u"Use It"_s,
                       [controller, site] {
                           if (controller) controller->answerPreviewConfig(true, site);
                       },
                       true,
                       u"Set this site's Preview command in Settings › Sites"_s,
                       {}});
    column->addWidget(new ChoiceRow(std::move(choices), true, this));
}

}  // namespace quorlen
