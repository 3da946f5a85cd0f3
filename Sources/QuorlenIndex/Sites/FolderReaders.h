#pragma once

#include "Scan/RootContext.h"
#include "Sites/PostIndex.h"
#include "Sites/SiteRead.h"
#include "Sites/StaticSiteIndex.h"

namespace quorlen {

// The readers the site systems get for one open folder, each given a path relative to the
// folder. Files are read only inside the folder: a path with "." or ".." pieces, one that
// passes through a link to a folder, or a link that leads outside reads as missing.
struct FolderReaders {
    // The file's bytes; none when it cannot be read.
    static ReadBytes data(const RootContext& context);
    // The file's decoded text; none when it cannot be read or is no text.
    static StaticSiteIndex::ReadText text(const RootContext& context);
    // The absolute path of a relative one (the folder's settings file may live elsewhere).
    static PostIndex::AbsolutePath absolute(const RootContext& context);
};

}  // namespace quorlen
