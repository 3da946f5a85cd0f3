/*
 * Builds the panel that lets a finished tour be kept or removed. The static offered() decides from
 * the page's state whether the card belongs there. The constructor lays out the words, the help
 * link, a problem line and the two choices, which act straight on the shared Tour. Their calls
 * hand nothing back here: a removal's problem arrives through removeProblemChanged, and
 * showProblem reads it from the Tour again.
 */
#include "Welcome/TourDoneCard.h"

#include "Cards/ChoiceRow.h"
#include "Panel/ChromeLook.h"
#include "Welcome/Tour.h"
#include "Welcome/WelcomeLabel.h"
#include "Welcome/WelcomeType.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

QString TourDoneCard::text()
{
    return u"**Tour done.** You've ticked, prioritized, focused, and snoozed: that's onboarding "
           u"finished. The tour can go now."_s;
}

bool TourDoneCard::offered(const Tour& tour, const IndexSnapshot* snapshot, bool searchEmpty,
                           bool allTasksOrTourScope)
{
    // The null test has to stand before isDone, which is given the dereferenced snapshot. A kept
    // tour gives false even when it is done.
    return searchEmpty && allTasksOrTourScope && snapshot && !tour.kept() && tour.isDone(*snapshot);
}

TourDoneCard::TourDoneCard(Tour& tour, std::function<void(const QUrl&)> openPage, QWidget* parent)
    : WelcomePanel(Kind::offer, parent), m_tour(tour)
{
    setObjectName(u"tourDoneCard"_s);
    auto* words = new WelcomeLabel(QString(), {13, QFont::Normal, Palette::Name::dim}, this);
    // The label's constructor shows plain text, where the ** marks would appear as typed, so the
    // words are set in this second step.
    words->setStrongText(text());
    column().addWidget(words);

    auto* next = new QHBoxLayout;
    next->setSpacing(4);
    next->addWidget(new WelcomeLabel(u"Next:"_s, {13, QFont::Normal, Palette::Name::dim}, this));
    auto* setup = new QPushButton(u"Setting up Quorlen"_s, this);
    setup->setFlat(true);
    setup->setCursor(Qt::PointingHandCursor);
    setup->setToolTip(u"Open the Setting up help page"_s);
    QFont medium = setup->font();
    medium.setWeight(QFont::Medium);
    setup->setFont(medium);
    QPalette palette = setup->palette();
    palette.setColor(QPalette::ButtonText, chromeColor(*this, Palette::Name::sage));
    setup->setPalette(palette);
    // The function is copied into the handler, since the constructor's parameter is gone by the
    // time of a click. An empty one makes the click do nothing.
    connect(setup, &QPushButton::clicked, this, [openPage] {
        if (openPage) openPage(Tour::setupHelp());
    });
    next->addWidget(setup);
    next->addStretch(1);
    column().addLayout(next);

    m_problem = new WelcomeLabel(QString(), {12, QFont::Normal, Palette::Name::terracotta}, this);
    m_problem->setObjectName(u"removeProblem"_s);
    column().addWidget(m_problem);

    std::vector<Choice> choices;
    choices.push_back(Choice{
        u"Keep Tour"_s, [this] { m_tour.setKept(true); }, true, u"Keep the tour's files"_s, {}});
    choices.push_back(Choice{u"Remove Tour"_s,
                             [this] { m_tour.remove(false); },
                             true,
                             u"Remove the tour's files"_s,
                             {}});
    column().addWidget(new ChoiceRow(std::move(choices), true, this));

    connect(&m_tour, &Tour::removeProblemChanged, this, &TourDoneCard::showProblem);
    // The signal tells of later changes only; this call shows a problem that already stood when
    // the card was built.
    showProblem();
}

void TourDoneCard::showProblem()
{
    const auto& problem = m_tour.removeProblem();
    m_problem->setFullText(problem.value_or(QString()));
    m_problem->setVisible(problem.has_value());
}

}  // namespace quorlen
