/*
 * Ends every start at once in the missing state, without calling the function it was given. State
 * and log are kept by folder and set before changed is emitted, so a listener that reads them back
 * gets the new values.
 */
#include "Posts/NoPreviewServer.h"

using namespace Qt::StringLiterals;

namespace quorlen {

void NoPreviewServer::start(const QString& folder, const QString& site, const QString& command,
                            const QString&, std::function<void(const QUrl&)>)
{
    // The log names just the program: "hugo server -D" gives "hugo", and empty parts from leading
    // spaces are skipped.
    const QString program = command.section(u' ', 0, 0, QString::SectionSkipEmpty);
    m_logs[folder] << u"Starting "_s + site + u": "_s + command
                   << u"Couldn't find "_s + program + u"."_s;
    m_states[folder] = State::missing;
    emit changed();
}

void NoPreviewServer::stop(const QString& folder, StopReason reason)
{
    // With its entry gone, state() answers nothing for the folder, while its log is kept and
    // grows.
    m_states.remove(folder);
    m_logs[folder] << stopLine(reason);
    emit changed();
}

std::optional<PreviewServer::State> NoPreviewServer::state(const QString& folder) const
{
    const auto found = m_states.constFind(folder);
    if (found == m_states.constEnd()) return std::nullopt;
    return *found;
}

std::optional<QString> NoPreviewServer::tool(const QString&) const
{
    return std::nullopt;
}

QStringList NoPreviewServer::log(const QString& folder) const
{
    return m_logs.value(folder);
}

bool NoPreviewServer::takeDetailsOpening(const QString&)
{
    return false;
}

void NoPreviewServer::showLog(const QString&) {}

}  // namespace quorlen
