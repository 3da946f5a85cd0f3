#include "Preview/NextStep.h"

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Where the product's help is served; the pages keep their paths wherever it moves.
const QString helpSite = u"https://quorlen.app"_s;

}  // namespace

NextStep NextStep::of(const std::optional<HugoServer::Failure>& failure)
{
    if (!failure) return {u"Install Help"_s, u"How to install hugo"_s, Action::installHelp};
    if (*failure == HugoServer::Failure::command)
        return {u"Preview Settings…"_s, u"Change this site's Preview command in Settings"_s,
                Action::settings};
    return {u"Posts Help"_s, u"Open the help's Preview section"_s, Action::postsHelp};
}

QUrl NextStep::installHelp()
{
    return QUrl(helpSite + u"/help/posts/#installing-hugo"_s);
}

QUrl NextStep::postsHelp()
{
    return QUrl(helpSite + u"/help/posts/#preview"_s);
}

}  // namespace quorlen
