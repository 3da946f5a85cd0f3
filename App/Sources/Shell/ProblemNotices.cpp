/*
 * Keeps the index notice in step with the library. Each problem change starts a look at the disk
 * on a pool thread, and its result comes back to this object's thread, where the notice is put or
 * cleared. A notice may carry an action that leads to readAgain(), which reports a refusal under a
 * key of its own.
 */
#include "Shell/ProblemNotices.h"

#include "Model/IndexTrouble.h"
#include "Model/Library.h"
#include "Model/Reply.h"
#include "Model/SettingsFile.h"
#include "WorkPool.h"

#include <QPointer>
#include <QThreadPool>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

const QString kIndex = u"index"_s;
const QString kAside = u"aside"_s;
const QString kSettings = u"settings"_s;

}  // namespace

ProblemNotices::ProblemNotices(Library& library, AppNotices& notices,
                               std::function<IndexSettings()> indexSettings, QObject* parent)
    : QObject(parent),
      m_library(library),
      m_notices(notices),
      m_indexSettings(std::move(indexSettings)),
      m_looked(QtFuture::makeReadyFuture())
{
    // A problem that already stood before the connection sends no signal here, so the first look
    // is started by hand.
    connect(&m_library, &Library::problemChanged, this, &ProblemNotices::problemChanged);
    problemChanged();
}

void ProblemNotices::settingsFound(const SettingsFile& file)
{
    const auto notice = file.notice();
    if (!notice) return;
    m_notices.put(AppNotices::Notice{kSettings, notice->text, notice->advice, {}, {}, true});
}

void ProblemNotices::problemChanged()
{
    // What stands behind a problem is looked for on disk, off this thread; the look runs at
    // launch too, since an index that cannot be written still reads without a problem. A newer
    // look wins.
    const quint64 generation = ++m_generation;
    Reply<IndexTrouble::Facts> facts;
    // The paths are copied into the task on this thread, so the worker does not touch the library.
    WorkPool::instance()->start(
        [facts, folder = m_library.paths().folder, files = m_library.paths().indexFiles()] {
            facts(IndexTrouble::look(folder, files));
        });
    QPointer<ProblemNotices> self(this);
    m_looked = facts.future().then(this, [self, generation](const IndexTrouble::Facts& found) {
        // With two changes close together the looks carry 1 and 2; if the first ends last, 1 no
        // longer equals 2 and its outdated facts are dropped.
        if (!self || generation != self->m_generation) return;
        const QString problem = self->m_library.problem().value_or(QString());
        const auto trouble = IndexTrouble::of(problem, found, self->m_library.paths().folder);
        // Either one is enough for a notice: trouble on disk without a problem sentence is still
        // told, and a sentence without trouble is shown as it is, not urgent and without advice.
        if (!trouble && problem.isEmpty()) {
            self->m_notices.clear(kIndex);
            return;
        }
        AppNotices::Notice notice{kIndex, problem, {}, {}, {}, false};
        if (trouble) {
            notice.text = trouble->text;
            notice.advice = trouble->advice;
            notice.urgent = true;
            if (trouble->setAside) {
                notice.actionTitle = u"Keep Aside and Read Again"_s;
                // The notice holding this action can outlive this object, hence the guard.
                notice.action = [self] {
                    if (self) self->readAgain();
                };
            }
        }
        self->m_notices.put(std::move(notice));
    });
}

void ProblemNotices::readAgain()
{
    // A second press while a read runs does nothing; the flag falls when the answer arrives,
    // refused or not.
    if (m_readingAgain) return;
    m_readingAgain = true;
    m_notices.clear(kAside);
    QPointer<ProblemNotices> self(this);
    m_library.readAgain(m_indexSettings())
        .then(this, [self](const std::optional<QString>& refused) {
            if (!self) return;
            self->m_readingAgain = false;
            if (!refused) return;
            self->m_notices.put(AppNotices::Notice{
                kAside,
                *refused,
                u"Quit Quorlen, move the index files in "_s + self->m_library.paths().folder +
                    u" somewhere else yourself, and start Quorlen again."_s,
                {},
                {},
                true});
        });
}

}  // namespace quorlen
