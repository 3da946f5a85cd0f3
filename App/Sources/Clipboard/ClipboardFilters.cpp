// The copies the Clipboard tab lists, and opening what a copy points at.
#include "Clipboard/ClipboardController.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QRegularExpression>

namespace quorlen {

// Applies the cheap kind filter first and the word search last. Every word must occur somewhere,
// in any order and in any case, so "red car" finds "Car, dark red"; an empty search matches
// everything.
std::vector<ClipboardController::Entry> ClipboardController::entriesIn(
    const std::optional<RootPath>& scope, PanelState::ClipShow show, const QString& search) const
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList words = search.toLower().split(spaces, Qt::SkipEmptyParts);
    std::vector<Entry> shown;
    for (Entry& entry : entriesIn(scope)) {
        if (show == PanelState::ClipShow::qa && !entry.questions && !entry.triage) continue;
        // openTarget looks at the disk, so a copied path leaves this list once its file is gone.
        if (show == PanelState::ClipShow::links && !openTarget(entry)) continue;
        // Text copies are searched in the form they were copied, not in the transformed result.
        const QString text = (entry.media ? searchText(*entry.media) : entry.original).toLower();
        if (!std::ranges::all_of(words, [&](const QString& word) { return text.contains(word); }))
            continue;
        shown.push_back(std::move(entry));
    }
    return shown;
}

void ClipboardController::open(const OpenTarget& target) const
{
    if (target.kind == OpenTarget::link) {
        // Only web and mail addresses: a copied link never starts a program of its own.
        const QString scheme = target.url.scheme().toLower();
        if (scheme == u"http" || scheme == u"https" || scheme == u"mailto") openLink(target.url);
        return;
    }
    const QString path = target.url.toLocalFile();
    // A trailing slash marks a folder even if the disk check does not confirm it.
    if (path.endsWith(u'/') || QFileInfo(path).isDir())
        openFolder(target.url);
    else
        openFile(target.url);
}

// Opens the kept image file itself, without the half or JPEG choices. Files without an image, and
// media too large to keep, open nothing.
void ClipboardController::openImage(const Entry& entry) const
{
    if (!entry.media) return;
    const ClipImage* image = std::get_if<ClipImage>(&*entry.media);
    if (const auto* files = std::get_if<ClipFiles>(&*entry.media); files && files->image)
        image = &*files->image;
    if (image) QDesktopServices::openUrl(QUrl::fromLocalFile(image->path));
}

}  // namespace quorlen
