/*
 * Works out which task files a preview's error line can go to, and opens or closes the card that
 * offers them. The candidates are listed on the interface thread, checked against the disk off it,
 * and the outcome is stored back here unless a later ask has overtaken it.
 */
#include "Posts/PostsController.h"

#include "Model/OffThread.h"
#include "Model/Preferences.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

struct Offered {
    std::vector<RootPath> files;
    bool makes = false;
};

// The offered files among the candidates, by what is on the disk now.
Offered present(const std::vector<std::pair<RootPath, QString>>& candidates)
{
    Offered offered;
    for (const auto& [file, local] : candidates)
        if (!local.isEmpty() && QFileInfo::exists(local)) offered.files.push_back(file);
    if (offered.files.empty() && !candidates.empty()) {
        offered.files.push_back(candidates.front().first);
        offered.makes = true;
    }
    return offered;
}

}  // namespace

std::vector<std::pair<RootPath, QString>> PostsController::errorTaskCandidates(
    const HugoSite& site) const
{
    const RootPath folder = site.nestedIn ? *site.nestedIn : site.ref;
    QStringList names;
    for (const QString& name :
         {m_preferences.newTasksName(), u"TODO.md"_s, u"PLAN.md"_s, u"BUGS.md"_s})
        if (!names.contains(name)) names << name;
    std::vector<std::pair<RootPath, QString>> candidates;
    for (const QString& name : names) {
        // An empty folder path means the root itself, so the name takes no leading slash.
        RootPath file{folder.root, folder.path.isEmpty() ? name : folder.path + u'/' + name};
        const auto at = url(file);
        candidates.emplace_back(std::move(file), at ? at->toLocalFile() : QString());
    }
    return candidates;
}

std::vector<RootPath> PostsController::errorTaskFiles(const HugoSite& site) const
{
    return present(errorTaskCandidates(site)).files;
}

QString PostsController::projectName(const HugoSite& site)
{
    // A project at "work/notes" shows as "notes"; one at the root has no last part to show.
    if (site.nestedIn && !site.nestedIn->path.isEmpty())
        return site.nestedIn->path.section(u'/', -1);
    return site.name;
}

void PostsController::setErrorTask(const std::optional<HugoSite>& site, const QString& line)
{
    // Closing takes a number too, so an answer still under way for an earlier ask no longer
    // matches and cannot reopen the card.
    const quint64 ask = ++m_errorTaskAsks;
    if (!site) {
        if (!m_errorTask) return;
        m_errorTask.reset();
        emit changed();
        return;
    }
    // Only a few stats, but on the disk: the card waits for them rather than the interface.
    OffThread::then(
        this, [candidates = errorTaskCandidates(*site)] { return present(candidates); },
        [this, ask, ref = site->ref, line](Offered offered) {
            if (ask != m_errorTaskAsks || offered.files.empty()) return;
            m_errorTask = ErrorTask{ref, line, std::move(offered.files), offered.makes};
            emit changed();
        });
}

}  // namespace quorlen
