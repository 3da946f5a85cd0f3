/*
 * Gives the fallback answers of the preview server interface, so a subclass that overrides none of
 * them reports no address, errors, run or log path; it also words the reason for a stop.
 */
#include "Posts/PreviewServer.h"

using namespace Qt::StringLiterals;

namespace quorlen {

PreviewServer::~PreviewServer() = default;

void PreviewServer::hugoPATH(const std::shared_ptr<PreviewLog>&,
                             std::function<void(std::optional<QString>)> then)
{
    // The answer comes before this method returns, so a caller must be ready for it inside its own
    // call.
    if (then) then(std::nullopt);
}

QString PreviewServer::logPath(const QString&) const
{
    return {};
}

std::optional<QUrl> PreviewServer::address(const QString&) const
{
    return std::nullopt;
}

std::optional<HugoReport> PreviewServer::report(const QString&) const
{
    return std::nullopt;
}

std::optional<QStringList> PreviewServer::rebuildErrors(const QString&) const
{
    return std::nullopt;
}

std::optional<PreviewServer::Run> PreviewServer::run(const QString&) const
{
    return std::nullopt;
}

QString PreviewServer::stopLine(StopReason reason)
{
    switch (reason) {
        case StopReason::user:
            return u"Stopped by Stop"_s;
        case StopReason::hidePosts:
            return u"Stopped by Hide Posts"_s;
        case StopReason::quit:
            return u"Stopped by quitting"_s;
    }
    // Reached only by a value outside the enum.
    return u"Stopped by Stop"_s;
}

}  // namespace quorlen
