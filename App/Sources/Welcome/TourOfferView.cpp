/*
 * Shows the tour offer in the form that fits the flow's state when the view is built: hidden, a
 * single line, or the full card. The constructor reads that state once and connects to none of the
 * flow's signals, so a later change needs a newly built view to be seen. Clicks travel the other
 * way: the menu and the choices write to the flow, and addTour hands the work to the Tour and
 * stores its outcome in the flow when the answer comes.
 */
#include "Welcome/TourOfferView.h"

#include "Cards/ChoiceRow.h"
#include "Model/OffThread.h"
#include "Welcome/Tour.h"
#include "Welcome/WelcomeFlow.h"
#include "Welcome/WelcomeLabel.h"
#include "Welcome/WelcomePanel.h"
#include "Welcome/WelcomeParts.h"
#include "Welcome/WelcomeType.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

QString local(const QUrl& url)
{
    // Cleaning drops a trailing slash, which menuLabel relies on: QFileInfo gives an empty file
    // name for "/work/notes/" but "notes" for "/work/notes".
    return QDir::cleanPath(url.toLocalFile());
}

}  // namespace

QString TourOfferView::explanation(bool sites, bool hugo)
{
    // `hugo` counts only together with `sites`; with sites false the sentence names no site
    // whatever hugo says.
    return u"**Add a tour?** A small project with a few tasks to try things on"_s +
           (sites ? (hugo ? u", and your Hugo site"_s : u", and your site"_s) : QString()) +
           u". Once they're done, it offers to remove itself."_s;
}

QString TourOfferView::menuLabel(const std::optional<QUrl>& folder)
{
    // The tail brings its own leading slash, so for "/work/notes" the label is "notes/", the
    // tour's folder name and a closing slash. Without a folder the tail stands alone.
    const QString tail = u"/"_s + Tour::folderName + u"/"_s;
    if (!folder) return tail;
    return QFileInfo(local(*folder)).fileName() + tail;
}

QString TourOfferView::addedLine(const std::optional<QUrl>& folder)
{
    return u"Added "_s + (folder ? WelcomeParts::path(local(*folder)) : QString()) + u"/"_s +
           Tour::folderName + u"/"_s;
}

TourOfferView::TourOfferView(WelcomeFlow& flow, Tour& tour,
                             std::function<std::optional<QString>(const QUrl&)> rootFor, bool sites,
                             bool hugo, QWidget* parent)
    : QWidget(parent),
      m_flow(flow),
      m_tour(tour),
      m_rootFor(std::move(rootFor)),
      m_sites(sites),
      m_hugo(hugo)
{
    setObjectName(u"tourOffer"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The declined view keeps an empty layout and is hidden, so it takes no room in the layout
    // around it. Returning here also means that no card or menu exists in this state.
    if (flow.tour() == WelcomeFlow::TourOffer::declined) {
        hide();
        return;
    }
    if (flow.tour() == WelcomeFlow::TourOffer::added) {
        auto* line = new WelcomeLabel(addedLine(flow.tourFolder()),
                                      {12, QFont::Normal, Palette::Name::dim}, this);
        line->setObjectName(u"addedLine"_s);
        column->addWidget(line);
        return;
    }
    auto* card = new WelcomePanel(WelcomePanel::Kind::offer, this);
    card->setObjectName(u"offerCard"_s);
    auto* text = new WelcomeLabel(QString(), {14, QFont::Normal, Palette::Name::dim}, card);
    text->setObjectName(u"explanation"_s);
    text->setStrongText(explanation(sites, hugo));
    card->column().addWidget(text);

    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(new WelcomeLabel(u"In"_s, {12, QFont::Normal, Palette::Name::dim}, card));
    auto* menu = new QToolButton(card);
    menu->setObjectName(u"tourFolder"_s);
    menu->setPopupMode(QToolButton::InstantPopup);
    menu->setAutoRaise(true);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(WelcomeType::text(12));
    menu->setFont(mono);
    const QString label = menuLabel(flow.tourFolder());
    // The button's text is cut in the middle to 300 pixels, measured in the font it is drawn with,
    // and the maximum width of 320 leaves a little for the button's frame. The uncut label goes to
    // the accessible name and the whole path to the tool tip.
    menu->setText(QFontMetrics(mono).elidedText(label, Qt::ElideMiddle, 300));
    menu->setAccessibleName(u"Tour folder: "_s + label);
    menu->setToolTip(flow.tourFolder() ? WelcomeParts::path(local(*flow.tourFolder())) + u"/"_s +
                                             Tour::folderName + u"/"_s
                                       : QString());
    menu->setMaximumWidth(320);
    auto* items = new QMenu(menu);
    for (const QUrl& folder : flow.folders()) {
        QAction* item = items->addAction(WelcomeParts::path(local(folder)));
        // The URL is captured by value, because the loop's reference points into the flow's list,
        // which can change while the menu is still open to clicks.
        connect(item, &QAction::triggered, this, [this, folder] { m_flow.setTourFolder(folder); });
    }
    menu->setMenu(items);
    row->addWidget(menu);
    row->addStretch(1);
    card->column().addLayout(row);

    // The flow holds the problem of an earlier try, so a card built after that try can still show
    // it.
    if (flow.tourProblem()) {
        auto* problem = new WelcomeLabel(*flow.tourProblem(),
                                         {12, QFont::Normal, Palette::Name::terracotta}, card);
        problem->setObjectName(u"tourProblem"_s);
        card->column().addWidget(problem);
    }
    std::vector<Choice> choices;
    choices.push_back(Choice{u"Not Now"_s,
                             [this] { m_flow.setTour(WelcomeFlow::TourOffer::declined); },
                             true,
                             std::nullopt,
                             {}});
    choices.push_back(Choice{
        u"Add Tour"_s, [this] { addTour(); }, true, u"Add the tour to the chosen folder"_s, {}});
    card->column().addWidget(new ChoiceRow(std::move(choices), true, card));
    column->addWidget(card);
}

void TourOfferView::addTour()
{
    // Both tests are needed before anything is written: a folder must be chosen, and rootFor must
    // find a root for it. If either fails the click ends quietly, with the flow unchanged.
    if (!m_flow.tourFolder()) return;
    const auto root = m_rootFor(*m_flow.tourFolder());
    if (!root) return;
    WelcomeFlow* flow = &m_flow;
    // The flow outlives this card, which is rebuilt whenever the step changes.
    OffThread::answered(m_tour.add(*root, QString(), m_sites, m_hugo), flow,
                        [flow](const std::optional<QString>& problem) {
                            // An empty answer means success. On a problem the offer's state stays
                            // as it was, so the card can be shown again with the reason and
                            // another try made; only success moves it to added.
                            if (problem) {
                                flow->setTourProblem(*problem);
                                return;
                            }
                            flow->setTour(WelcomeFlow::TourOffer::added);
                        });
}

}  // namespace quorlen
