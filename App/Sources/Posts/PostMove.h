#pragma once

#include "Paths/RootPath.h"
#include "Rows/RefusalText.h"
#include "Sites/HugoSite.h"
#include "Sites/Post.h"
#include "Writer/FileChange.h"

#include <QString>

#include <expected>
#include <vector>

namespace quorlen {

// The change set that moves a Jekyll or Hexo post between its drafts and posts folders: the
// post's removal, its new file, and every file of its asset folder moved alongside. It reads
// the disk, so it runs off the interface thread; a refusal says why nothing can move.
struct PostMove {
    Post post;
    HugoSite site;
    RootPath destination;
    QString rootFolder;  // the watched folder's absolute path
    QString day;         // "2024-05-06"
    bool endingFocus = false;

    std::expected<std::vector<FileChange>, RefusalText> plan() const;
};

}  // namespace quorlen
