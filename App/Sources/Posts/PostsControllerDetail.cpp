/*
 * Gathers what an open post's page shows from the disk without holding up the interface thread.
 * The addresses are worked out first from the controller and the site, then handed by value to a
 * job that reads and parses the file, and the result comes back through the future.
 */
#include "Posts/PostsController.h"

#include "Model/OffThread.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace quorlen {

QFuture<PostsController::DetailLoad> PostsController::loadDetail(const Post& post,
                                                                 const HugoSite& site) const
{
    // Everything that needs the controller is worked out here; the pool only reads the disk.
    const std::optional<QUrl> at = url(post.file);
    // A post that is no draft, on a site without a base URL, gets no built path and so counts as
    // not built below.
    const std::optional<QString> built =
        post.isDraft || site.baseURL ? builtPath(post, site) : std::nullopt;
    std::optional<QUrl> live;
    if (site.baseURL) {
        live = site.baseURL;
        if (!post.pagePath.isEmpty()) {
            QString base = site.baseURL->toString();
            if (!base.endsWith(u'/')) base += u'/';
            QString page = post.pagePath;
            while (page.startsWith(u'/')) page.remove(0, 1);
            live = QUrl(base + page);
        }
    }
    const bool draft = post.isDraft;
    const QString noteField = site.noteField;
    return OffThread::run([at, built, live, draft, noteField] {
        DetailLoad loaded;
        if (at) {
            QFile file(at->toLocalFile());
            if (file.open(QIODevice::ReadOnly)) {
                QStringDecoder decoder(QStringDecoder::Utf8);
                const QString text = decoder.decode(file.readAll());
                // Text that is not valid UTF-8, or a read that failed midway, leaves the outline
                // and fields empty instead of half filled.
                if (!decoder.hasError() && file.error() == QFileDevice::NoError) {
                    loaded.outline = HugoContent::outline(text);
                    loaded.fields = PostFields::of(text, noteField);
                }
            }
        }
        const bool isBuilt = built && QFileInfo::exists(*built);
        if (isBuilt) loaded.live = live;
        loaded.liveDraft = draft && isBuilt;
        return loaded;
    });
}

}  // namespace quorlen
