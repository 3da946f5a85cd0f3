#pragma once

#include "Posts/PreviewServer.h"

#include <QHash>

namespace quorlen {

// The preview manager the app has until real servers can be run: it finds no tool, so every
// start ends as missing, and it runs nothing. It keeps each folder's state and log.
class NoPreviewServer final : public PreviewServer {
    Q_OBJECT

public:
    using PreviewServer::PreviewServer;

    void start(const QString& folder, const QString& site, const QString& command,
               const QString& basePath, std::function<void(const QUrl&)> then) override;
    void stop(const QString& folder, StopReason reason) override;
    std::optional<State> state(const QString& folder) const override;
    std::optional<QString> tool(const QString& command) const override;
    QStringList log(const QString& folder) const override;
    bool takeDetailsOpening(const QString& folder) override;
    // Nothing runs, so there is no log file to show.
    void showLog(const QString& site) override;

private:
    QHash<QString, State> m_states;
    QHash<QString, QStringList> m_logs;
};

}  // namespace quorlen
