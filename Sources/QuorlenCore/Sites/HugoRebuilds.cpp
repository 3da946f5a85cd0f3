/*
 * Collects the error lines of a rebuild round and, once the round has closed, compares them with
 * the last broken one, so that settle() answers true only when the site's state changed.
 */
#include "Sites/HugoRebuilds.h"

#include "Sites/HugoServerText.h"

namespace quorlen {

bool HugoRebuilds::read(QStringView line)
{
    const QString p = HugoServerText::plain(line);
    if (p.startsWith(u"Change detected, rebuilding site")) {
        round.clear();
        ended = false;
        return false;
    }
    if (HugoServerText::isErrorLine(p)) {
        round << p;
        return false;
    }
    if (p.startsWith(u"Total in ") || p.startsWith(u"Rebuilt in ")) {
        ended = true;
        return true;
    }
    return false;
}

bool HugoRebuilds::settle()
{
    if (!ended) return false;
    const QStringList errors = round;
    round.clear();
    ended = false;
    if (!errors.isEmpty()) {
        // The same errors again are no news, so the owner isn't told twice.
        if (broken && *broken == errors) return false;
        broken = errors;
        return true;
    }
    if (!broken) return false;
    broken.reset();
    return true;
}

}  // namespace quorlen
