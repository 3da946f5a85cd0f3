#pragma once

#include "Open/Opener.h"
#include "Settings/ClaudeCodePlugin.h"
#include "Settings/IntegrationStatus.h"
#include "Settings/SettingsForm.h"
#include "TimerSource.h"

#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace quorlen {

class Library;
class SettingsRow;
class StatusDot;

// The Integrations pane: whether the Obsidian plugin, the editor extension and the coding
// agent's plugin are installed and current, with the one action that fits each, and a button
// that asks the maker for another integration. What it finds is worked out on a pool thread
// when the pane is shown and when the library has a new snapshot.
class IntegrationsSettings final : public SettingsForm {
    Q_OBJECT
public:
    // What the pane found, at one moment.
    struct Facts {
        IntegrationStatus obsidian;
        std::optional<IntegrationStatus> editor;
        ClaudeCodePlugin::State agent;
    };

    IntegrationsSettings(Library& library, TimerSource& timers, QWidget* parent = nullptr);

    // The Obsidian plugin over the vaults' answers: "N vaults", with how many need the update.
    static IntegrationStatus pluginStatus(const std::vector<Opener::Plugin>& answers);
    // Reads the vaults, the editors' extension folders and the agent's plugin list; blocks.
    static Facts detect(const QStringList& vaults, const QString& home, bool sandboxed);
    // The mail that asks for another integration.
    static QUrl request();

    // The facts shown now; none before the first detection has answered.
    const std::optional<Facts>& facts() const { return m_facts; }
    // Works the facts out again (on the pool).
    void refresh();

    // Where the companions are looked for, and where the Downloads folder is; the user's own
    // unless a test says otherwise.
    QString home = companionHome();
    QString downloads;
    bool sandboxed = companionsSandboxed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Row {
        SettingsRow* row = nullptr;
        StatusDot* dot = nullptr;
    };
    Row addRow(const QString& title);
    void showStatus(Row& row, const std::optional<IntegrationStatus>& status);
    void showFacts(const Facts& facts);
    void showAgent();
    QStringList vaultFolders() const;
    void copySteps();

    Library& m_library;
    TimerSource& m_timers;
    std::optional<Facts> m_facts;
    quint64 m_asked = 0;
    Row m_obsidian;
    Row m_editor;
    Row m_agent;
    QPushButton* m_obsidianButton = nullptr;
    QPushButton* m_editorButton = nullptr;
    QPushButton* m_agentLearn = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_download = nullptr;
    bool m_copied = false;
    std::vector<std::unique_ptr<TimerSource::Pending>> m_resets;
};

}  // namespace quorlen
