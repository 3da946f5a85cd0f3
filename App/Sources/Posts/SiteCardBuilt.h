#pragma once

#include "Paths/RootPath.h"
#include "Sites/HugoSite.h"
#include "Sites/Post.h"

#include <QDateTime>
#include <QHash>
#include <QObject>

#include <optional>

namespace quorlen {

class PostsController;

// Whether each draft's page is built, as the site cards split live drafts from the others. An
// answer is kept while the draft's change date and its site's count of build-output changes
// stay what they were, so a card drawn again looks at no file unless one of them moved.
class SiteCardBuilt final : public QObject {
    Q_OBJECT

public:
    explicit SiteCardBuilt(PostsController& posts);

    // The controller's own, made with the first card that asks.
    static SiteCardBuilt& of(PostsController& posts);

    // `changes`: the site's count of build-output changes now.
    bool built(const Post& draft, const HugoSite& site, int changes);

private:
    struct Kept {
        std::optional<QDateTime> modified;
        int changes = 0;
        bool built = false;
    };
    PostsController& m_posts;
    QHash<RootPath, Kept> m_kept;
};

}  // namespace quorlen
