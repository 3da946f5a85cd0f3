/*
 * Shows the progress of reading the chosen folders and then the result, by rebuilding its whole
 * column from a fresh CountState. Signals from the library, the flow and the preferences all lead
 * to schedule(), which queues a single rebuild() for later. Buttons change nothing here directly:
 * they set something on the flow, and its signals bring the step up to date. The tips are the one
 * widget carried over from one rebuild to the next, and only while reading goes on.
 */
#include "Welcome/CountStep.h"

#include "Model/Library.h"
#include "Model/Preferences.h"
#include "Open/ObsidianLink.h"
#include "Open/Opener.h"
#include "Welcome/ScanTips.h"
#include "Welcome/TourOfferView.h"
#include "Welcome/WelcomeFlow.h"
#include "Welcome/WelcomeLabel.h"
#include "Welcome/WelcomeParts.h"
#include "Welcome/WelcomeType.h"

#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

// The references inside the parts are kept, so the flow, library, preferences, tour and timers
// must outlive the step.
CountStep::CountStep(Parts parts, QWidget* parent)
    : QWidget(parent), m_parts(std::move(parts)), m_column(new QVBoxLayout(this))
{
    setObjectName(u"countStep"_s);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(14);
    Library* library = &m_parts.library;
    // The list needs one common type, so a signal with other parameters has to be connected on its
    // own.
    for (auto signal : {&Library::rootsChanged, &Library::snapshotChanged, &Library::fullChanged,
                        &Library::addingChanged, &Library::problemChanged})
        connect(library, signal, this, &CountStep::schedule);
    WelcomeFlow* flow = &m_parts.flow;
    for (auto signal :
         {&WelcomeFlow::foldersChanged, &WelcomeFlow::tourChanged, &WelcomeFlow::tourFolderChanged,
          &WelcomeFlow::tourProblemChanged, &WelcomeFlow::settingsOpenedChanged})
        connect(flow, signal, this, &CountStep::schedule);
    connect(&m_parts.preferences, &Preferences::postsForSitesChanged, this, &CountStep::schedule);
    // Called directly, so the column is filled before the constructor returns. Nobody can be
    // connected to resized() yet, so the creator has to read the first size itself.
    rebuild();
}

std::optional<QString> CountStep::rootFor(const QUrl& url) const
{
    for (const Library::Root& root : m_parts.library.roots())
        if (WelcomeFlow::sameFolder(root.info.url, url)) return root.info.id;
    return std::nullopt;
}

CountState CountStep::state() const
{
    const Library& library = m_parts.library;
    CountState state;
    state.snapshot = library.snapshot() != nullptr;
    state.adding = !library.adding().isEmpty();
    state.chosen = m_parts.flow.folders();
    state.problem = library.problem();
    state.postsForSites = m_parts.preferences.postsForSites();
    // Two chosen addresses can lead to the same watched folder. The ids keep it from being listed,
    // and its projects from being counted, twice.
    QSet<QString> ids;
    for (const QUrl& url : state.chosen)
        for (const Library::Root& root : library.roots())
            if (WelcomeFlow::sameFolder(root.info.url, url)) {
                if (!ids.contains(root.info.id))
                    state.found.push_back({root.info.id, root.info.url, root.projects});
                ids.insert(root.info.id);
                // The first match wins, as in rootFor.
                break;
            }
    // Sites come from the full library, which may not be there yet; the list then stays empty
    // until fullChanged brings another rebuild. Sites in watched folders that were not chosen here
    // are left out.
    if (const auto full = library.full())
        for (const HugoSite& site : full->sites())
            if (ids.contains(site.ref.root)) state.sites.push_back(site.system);
    return state;
}

bool CountStep::needsPlugin(const QString& root) const
{
    const auto full = m_parts.library.full();
    const auto url = m_parts.library.url(root);
    // Until the library is read the answer is no, so the plugin line can only appear later, never
    // show up early and vanish.
    if (!full || !url) return false;
    for (const RootPath& vault : full->vaults()) {
        if (vault.root != root) continue;
        // An empty vault path means the folder itself is the vault. Otherwise the path is joined
        // on: "/home/me/notes" and "work" give "/home/me/notes/work".
        const QString folder = QDir::cleanPath(
            vault.path.isEmpty() ? url->toLocalFile() : url->toLocalFile() + u'/' + vault.path);
        // One vault without such a plugin is enough.
        if (Opener::plugin(folder) != Opener::Plugin::opensLines) return true;
    }
    return false;
}

void CountStep::schedule()
{
    // Several signals in one turn of the event loop, such as a change of roots followed by one of
    // adding, end in one rebuild.
    if (m_scheduled) return;
    m_scheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the rebuild, so that a change signalled while it runs queues another
            // instead of being lost.
            m_scheduled = false;
            rebuild();
        },
        Qt::QueuedConnection);
}

// Builds one row for each found folder. The list is a child of the step and its rows are children
// of the list, so deleting the list in the next rebuild frees them all.
QWidget* CountStep::foundList(const CountState& state)
{
    auto* list = new QWidget(this);
    list->setObjectName(u"foundList"_s);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    for (const CountState::Found& found : state.found) {
        auto* row = new QWidget(list);
        row->setObjectName(u"foundRow"_s);
        auto* column = new QVBoxLayout(row);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        auto* line = new QHBoxLayout;
        auto* path = new WelcomeLabel(WelcomeParts::path(QDir::cleanPath(found.url.toLocalFile())),
                                      {13, QFont::Normal, Palette::Name::text, true, false}, row);
        line->addWidget(path, 1);
        auto* count = new WelcomeLabel(CountState::counted(found.projects, u"project"_s),
                                       {12, QFont::Normal, Palette::Name::dim}, row);
        count->setObjectName(u"projectCount"_s);
        line->addWidget(count);
        column->addLayout(line);
        // Checked anew at each rebuild, so the line goes away at the first rebuild after a fitting
        // plugin is found.
        if (needsPlugin(found.id)) {
            auto* plugin = new QHBoxLayout;
            plugin->setSpacing(4);
            plugin->addWidget(
                new WelcomeLabel(u"Open notes at their line with Quorlen for Obsidian."_s,
                                 {12, QFont::Normal, Palette::Name::dim}, row));
            auto* get = new QPushButton(u"Get Plugin…"_s, row);
            get->setFlat(true);
            get->setToolTip(u"Open the Quorlen for Obsidian page"_s);
            connect(get, &QPushButton::clicked, row,
                    [] { QDesktopServices::openUrl(ObsidianLink::pluginPage()); });
            plugin->addWidget(get);
            plugin->addStretch(1);
            column->addLayout(plugin);
        }
        rows->addWidget(row);
    }
    return list;
}

// Empties the column and fills it again for the current state. The reading branch returns early,
// and both ways out emit resized() once the new content is in place, so a listener measures the
// finished column.
void CountStep::rebuild()
{
    const CountState now = state();
    const bool reading = !now.finished();
    // The tips keep turning while the reading goes on; they start afresh the next time.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        QWidget* widget = item->widget();
        // Taking an item out of the layout leaves its widget a child of the step, so widget and
        // item are freed separately. Tips still in use are spared here and added again below.
        if (widget && !(reading && widget == m_tips)) widget->deleteLater();
        // The button row is a nested layout, whose widgets must be freed before it goes. This
        // reaches one level down; widgets in a deeper layout would stay behind on the step.
        if (QLayout* inner = item->layout()) {
            while (QLayoutItem* child = inner->takeAt(0)) {
                if (child->widget()) child->widget()->deleteLater();
                delete child;
            }
        }
        delete item;
    }
    // The pointer clears itself once the widget is gone, and the next reading then creates new
    // tips.
    if (!reading && m_tips) m_tips->deleteLater();

    m_column->addWidget(WelcomeParts::title(now.title(), now.sub(), this));
    WelcomeFlow& flow = m_parts.flow;
    QHBoxLayout* buttons = nullptr;
    if (reading) {
        // No list while nothing is watched yet; once the reading is over it is added even when
        // empty.
        if (!now.found.empty()) m_column->addWidget(foundList(now));
        if (!m_tips) m_tips = new ScanTips(m_parts.library, m_parts.timers, this);
        m_column->addWidget(m_tips);
        buttons = WelcomeParts::buttons(*m_column);
        QPushButton* back =
            WelcomeParts::button(*buttons, u"Back"_s, u"Back to the defaults"_s, this);
        connect(back, &QPushButton::clicked, this,
                [&flow] { flow.setStep(WelcomeFlow::Step::defaults); });
        QPushButton* wait =
            WelcomeParts::button(*buttons, u"Continue"_s, u"Waits for the scan to finish"_s, this);
        wait->setEnabled(false);
        // While reading, defaultButton() returns null rather than the disabled button.
        m_default = nullptr;
        emit resized();
        return;
    }
    m_column->addWidget(foundList(now));
    if (now.problem) {
        auto* problem =
            new WelcomeLabel(*now.problem, {12, QFont::Normal, Palette::Name::terracotta}, this);
        problem->setObjectName(u"problem"_s);
        m_column->addWidget(problem);
    }
    if (now.many())
        m_column->addWidget(WelcomeParts::note(
            u"To leave some out, review them in Settings › Folders, where each folder lists its "
            u"projects. Quiet also folds away projects with no recent activity."_s,
            this));
    // The offer is a child of the step from the start. When it is declined it never enters the
    // column, where the next rebuild would find it, so it has to be deleted here.
    auto* offer = new TourOfferView(
        flow, m_parts.tour, [this](const QUrl& url) { return rootFor(url); }, now.siteVariant(),
        now.allHugo(), this);
    if (flow.tour() != WelcomeFlow::TourOffer::declined)
        m_column->addWidget(offer);
    else
        offer->deleteLater();
    if (flow.settingsOpened())
        m_column->addWidget(new WelcomeLabel(u"Settings › Folders opened beside this window."_s,
                                             {12, QFont::Normal, Palette::Name::faint}, this));
    buttons = WelcomeParts::buttons(*m_column);
    if (now.many()) {
        QPushButton* review =
            WelcomeParts::button(*buttons, u"Review in Settings…"_s,
                                 u"Open Settings › Folders beside the welcome"_s, this);
        connect(review, &QPushButton::clicked, this, [this] {
            m_parts.flow.setSettingsOpened(true);
            // The callback may be unset, and calling an empty std::function throws.
            if (m_parts.showFolders) m_parts.showFolders();
        });
    }
    QPushButton* back = WelcomeParts::button(*buttons, u"Back"_s, u"Back to the defaults"_s, this);
    connect(back, &QPushButton::clicked, this,
            [&flow] { flow.setStep(WelcomeFlow::Step::defaults); });
    // The caption is "Proceed" above 40 projects and "Continue" otherwise.
    m_default = WelcomeParts::button(*buttons, now.buttons().back(),
                                     u"Go on to the last step (Return)"_s, this);
    m_default->setDefault(true);
    // The capture refers to the flow itself, not to the local name, so it stays valid after this
    // function returns.
    connect(m_default, &QPushButton::clicked, this,
            [&flow] { flow.setStep(WelcomeFlow::Step::key); });
    emit resized();
}

}  // namespace quorlen
