/*
 * Holds the state of the welcome steps and tells observers when it changes. Folders come in
 * through add(), from the chooser's answer or from a caller's URLs, and scanFolders passes the
 * gathered list to the library and moves to the count step. The setters compare before they
 * assign, so setting an equal value emits nothing, and they emit after storing, so a slot reads
 * the new value.
 */
#include "Welcome/WelcomeFlow.h"

#include "Model/Library.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

QString cleaned(const QUrl& url)
{
    // A URL that is not a local file is compared by its path part, as toLocalFile would give an
    // empty string for it.
    return QDir::cleanPath(url.isLocalFile() ? url.toLocalFile() : url.path());
}

}  // namespace

QString WelcomeFlow::toRaw(Step step)
{
    switch (step) {
        case Step::folders:
            return u"folders"_s;
        case Step::defaults:
            return u"defaults"_s;
        case Step::count:
            return u"count"_s;
        case Step::key:
            return u"key"_s;
    }
    return {};
}

std::optional<WelcomeFlow::Step> WelcomeFlow::stepFromRaw(QStringView raw)
{
    // Comparing with toRaw keeps the spellings in one place; a text that matches no step gives
    // nullopt.
    for (Step step : {Step::folders, Step::defaults, Step::count, Step::key})
        if (raw == toRaw(step)) return step;
    return std::nullopt;
}

WelcomeFlow::WelcomeFlow(FolderChooser::Ask choose, QObject* parent)
    : QObject(parent), m_choose(std::move(choose))
{
}

void WelcomeFlow::setStep(Step step)
{
    if (m_step == step) return;
    m_step = step;
    emit stepChanged();
}

void WelcomeFlow::setFolders(QList<QUrl> folders)
{
    if (m_folders == folders) return;
    m_folders = std::move(folders);
    emit foldersChanged();
}

void WelcomeFlow::setTour(TourOffer tour)
{
    if (m_tour == tour) return;
    m_tour = tour;
    emit tourChanged();
}

void WelcomeFlow::setTourFolder(std::optional<QUrl> folder)
{
    if (m_tourFolder == folder) return;
    m_tourFolder = std::move(folder);
    emit tourFolderChanged();
}

void WelcomeFlow::setTourProblem(std::optional<QString> problem)
{
    if (m_tourProblem == problem) return;
    m_tourProblem = std::move(problem);
    emit tourProblemChanged();
}

void WelcomeFlow::setSettingsOpened(bool opened)
{
    if (m_settingsOpened == opened) return;
    m_settingsOpened = opened;
    emit settingsOpenedChanged();
}

bool WelcomeFlow::sameFolder(const QUrl& a, const QUrl& b)
{
    return cleaned(a) == cleaned(b);
}

void WelcomeFlow::add(const QList<QUrl>& urls)
{
    for (const QUrl& url : urls) {
        if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isDir()) continue;
        // The test runs against the list as it grows, so repeats within `urls` are caught too:
        // after "/a/b" is appended, "/a/./b/" cleans to the same path and is skipped. Each folder
        // appended emits its own foldersChanged.
        const bool known =
            std::any_of(m_folders.begin(), m_folders.end(),
                        [&url](const QUrl& folder) { return sameFolder(folder, url); });
        if (known) continue;
        m_folders.append(url);
        emit foldersChanged();
    }
}

void WelcomeFlow::remove(const QUrl& folder)
{
    QList<QUrl> kept = m_folders;
    // Entries are matched by URL equality, not by sameFolder, so pass a URL as it stands in
    // folders().
    kept.removeAll(folder);
    setFolders(std::move(kept));
}

void WelcomeFlow::chooseFolders()
{
    if (!m_choose) return;
    FolderChooser::Request request{u"Choose"_s, u"Choose the folders you work in."_s,
                                   QDir::homePath(), false};
    // The answer may come after the flow is gone; the guarded pointer is null then and the answer
    // is dropped.
    QPointer<WelcomeFlow> self(this);
    m_choose(request, [self](std::optional<FolderChooser::Answer> answer) {
        if (self && answer) self->add(answer->folders);
    });
}

void WelcomeFlow::scanFolders(Library& library)
{
    library.add(m_folders, false, std::nullopt);
    // The tour's folder is set before the step, so whoever reacts to stepChanged already finds it,
    // and the library already has the folders.
    if (!m_tourFolder && !m_folders.isEmpty()) setTourFolder(m_folders.front());
    setStep(Step::count);
}

QList<QUrl> WelcomeFlow::dropped(const QMimeData& data)
{
    QList<QUrl> urls;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile()) urls.append(url);
    return urls;
}

}  // namespace quorlen
