#pragma once

#include "Model/JsonSettingsFormat.h"
#include "Panel/PanelState.h"
#include "Panel/SteppedTimers.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace quorlen::support {

// A panel state over a settings file in a temporary folder, with stepped timers and tab
// controllers that know the scope titles of a small table.
class PanelStateTest : public ::testing::Test {
protected:
    using State = PanelState;
    using Tab = PanelState::Tab;
    using TabKind = PanelState::TabKind;
    using Filter = PanelState::Filter;
    using TodayShow = PanelState::TodayShow;

    QString path() const { return m_dir.filePath(QString("settings-%1.json").arg(m_seeds)); }

    // The settings file as an earlier run left it. Each seed gets a file of its own: QSettings
    // keeps parsed files per path for the whole process.
    void seed(const QJsonObject& values)
    {
        ++m_seeds;
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(values).toJson());
    }

    PanelState& make()
    {
        auto settings = std::unique_ptr<QSettings>(JsonSettingsFormat::open(path()));
        m_settings = settings.get();
        m_state = std::make_unique<PanelState>(std::move(settings), m_timers);
        wire(*m_state);
        return *m_state;
    }

    // Each kind of tab lists the folders of `titles` under those titles.
    void wire(PanelState& state)
    {
        state.placeOf = [this](TabKind kind, const QString& title) -> std::optional<RootPath> {
            for (auto it = m_titles.begin(); it != m_titles.end(); ++it)
                if (it.value().first == kind && it.value().second == title) return it.key();
            return std::nullopt;
        };
        state.scopeAt = [this](TabKind kind, const RootPath& folder) -> std::optional<QString> {
            const auto found = m_titles.constFind(folder);
            if (found == m_titles.constEnd() || found->first != kind) return std::nullopt;
            return found->second;
        };
        state.leaveView = [this] { ++m_left; };
    }

    // The value stored under a key, as the state's settings see it.
    QVariant stored(const QString& key) const { return m_settings->value(key); }
    bool has(const QString& key) const { return m_settings->contains(key); }

    const RootPath project{"r1", "app"};
    const RootPath site{"r1", "blog"};
    QHash<RootPath, std::pair<TabKind, QString>> m_titles{
        {project, {TabKind::tasks, "App"}},
        {site, {TabKind::posts, "Blog"}},
    };
    int m_left = 0;  // calls of leaveView
    SteppedTimers m_timers;
    QTemporaryDir m_dir;
    int m_seeds = 0;
    QSettings* m_settings = nullptr;
    std::unique_ptr<PanelState> m_state;
};

}  // namespace quorlen::support
