/*
 * Builds the three integration rows and keeps them in step with what detect() finds. Showing the
 * pane or a change in the library calls refresh(), which collects the vault folders, has detect()
 * run through OffThread, and passes the answer to showFacts() for the dots and buttons. A counter
 * drops answers that a newer question has overtaken. The third row also depends on m_copied, which
 * copySteps() sets and a timer clears, so showAgent() works its buttons out afresh from m_facts
 * and m_copied together.
 */
#include "Settings/IntegrationsSettings.h"

#include "Model/Library.h"
#include "Model/OffThread.h"
#include "Open/ObsidianLink.h"
#include "Settings/BuildFacts.h"
#include "Settings/SettingsGroup.h"
#include "Settings/SettingsRow.h"
#include "Settings/SettingsType.h"
#include "Settings/StatusDot.h"
#include "Settings/VSCodeExtension.h"
#include "Snapshot/IndexSnapshot.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

const QString supportAddress = u"support@quorlen.app"_s;
const QString makerDomain = u"quorlen.app"_s;

QPushButton* opening(const QString& title, const QString& tip, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setToolTip(tip);
    return button;
}

// The plain "Learn More…" link look.
void asLink(QPushButton& button)
{
    // Flat look, cursor and palette are each undone by hand in showFacts() when a button stops
    // being a link, so anything added here needs its reverse there.
    button.setFlat(true);
    button.setCursor(Qt::PointingHandCursor);
    QPalette colours = button.palette();
    colours.setColor(QPalette::ButtonText, colours.color(QPalette::Link));
    button.setPalette(colours);
}

}  // namespace

IntegrationsSettings::IntegrationsSettings(Library& library, TimerSource& timers, QWidget* parent)
    : SettingsForm(SettingsTab::integrations, parent),
      downloads(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)),
      m_library(library),
      m_timers(timers)
{
    SettingsGroup* group =
        addGroup(u"Plugins and extensions"_s,
                 u"Quorlen in the other apps you use: Obsidian, VS Code, and Claude Code."_s);
    m_obsidian = addRow(u"Quorlen for Obsidian"_s);
    group->addRow(m_obsidian.row);
    m_editor = addRow(u"Quorlen for VS Code"_s);
    group->addRow(m_editor.row);
    m_agent = addRow(u"Quorlen for Claude Code"_s);
    group->addRow(m_agent.row);

    // The tooltip stays empty until the first answer, when showFacts() sets it together with the
    // wording. The click target is fixed here and stays the same whatever the button says.
    m_obsidianButton = opening(u"Get Plugin…"_s, QString(), m_obsidian.row);
    m_obsidian.row->addControl(m_obsidianButton);
    connect(m_obsidianButton, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(ObsidianLink::pluginPage()); });
    m_editorButton = opening(u"Get Extension…"_s, QString(), m_editor.row);
    m_editor.row->addControl(m_editorButton);
    connect(m_editorButton, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(VSCodeExtension::page()); });

    m_agentLearn =
        opening(u"Learn More…"_s, u"Open the Quorlen for Claude Code page"_s, m_agent.row);
    asLink(*m_agentLearn);
    m_copy = opening(u"Copy Install Steps"_s,
                     u"Copy the Terminal commands, starting with putting the download in your "
                     u"home folder"_s,
                     m_agent.row);
    m_copy->setObjectName(u"copySteps"_s);
    m_download =
        opening(u"Download…"_s,
                u"Download Quorlen for Claude Code "_s + ClaudeCodePlugin::offered(), m_agent.row);
    for (QPushButton* button : {m_agentLearn, m_copy, m_download}) m_agent.row->addControl(button);
    // Before any answer the row stands as not installed, with copy and download visible, just as
    // showAgent() leaves it when m_facts is empty.
    m_agentLearn->hide();
    connect(m_agentLearn, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(ClaudeCodePlugin::page()); });
    connect(m_copy, &QPushButton::clicked, this, &IntegrationsSettings::copySteps);
    connect(m_download, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(ClaudeCodePlugin::download()); });

    // Made without a parent; adding it to the group's layout below gives it one.
    auto* footer = new QWidget;
    auto* line = new QHBoxLayout(footer);
    line->setContentsMargins(0, 0, 0, 0);
    line->addStretch(1);
    auto* ask = opening(u"Request an Integration…"_s, u"Ask for an integration on "_s + makerDomain,
                        footer);
    ask->setObjectName(u"requestIntegration"_s);
    connect(ask, &QPushButton::clicked, this, [] { QDesktopServices::openUrl(request()); });
    line->addWidget(ask);
    group->layout()->addWidget(footer);

    connect(&m_library, &Library::fullChanged, this, &IntegrationsSettings::refresh);
}

IntegrationsSettings::Row IntegrationsSettings::addRow(const QString& title)
{
    // The dot stays null until showStatus() places one.
    Row row;
    row.row = new SettingsRow(title, std::nullopt, nullptr);
    return row;
}

// Vaults without the plugin are left out of both counts. For the answers missing, outdated and one
// current, kept is 2 and outdated is 1, which gives warn with "2 vaults; 1 needs the update". No
// vaults, or only missing answers, gives off with no detail.
IntegrationStatus IntegrationsSettings::pluginStatus(const std::vector<Opener::Plugin>& answers)
{
    qsizetype kept = 0;
    qsizetype outdated = 0;
    for (const Opener::Plugin answer : answers) {
        if (answer == Opener::Plugin::missing) continue;
        ++kept;
        if (answer == Opener::Plugin::outdated) ++outdated;
    }
    if (kept == 0) return {StatusDot::Kind::off, std::nullopt};
    const QString text = QString::number(kept) + (kept == 1 ? u" vault"_s : u" vaults"_s);
    if (outdated == 0) return {StatusDot::Kind::on, text};
    return {StatusDot::Kind::warn, text + u"; "_s + QString::number(outdated) +
                                       (outdated == 1 ? u" needs"_s : u" need"_s) +
                                       u" the update"_s};
}

IntegrationsSettings::Facts IntegrationsSettings::detect(const QStringList& vaults,
                                                         const QString& home, bool sandboxed)
{
    // Works from its arguments alone and touches no member, which is what lets refresh() run it
    // away from the pane's thread.
    std::vector<Opener::Plugin> answers;
    for (const QString& vault : vaults) answers.push_back(Opener::plugin(vault));
    return {pluginStatus(answers), VSCodeExtension::status(home, sandboxed),
            ClaudeCodePlugin::state(home, sandboxed)};
}

QUrl IntegrationsSettings::request()
{
    // Subject and body are encoded one by one, so that a space, line break or "&" inside them
    // can't break the query: the subject becomes "Integration%20request". fromEncoded() then takes
    // the joined bytes as already encoded.
    const QByteArray subject = QUrl::toPercentEncoding(u"Integration request"_s);
    const QByteArray body = QUrl::toPercentEncoding(u"\n\n— "_s + BuildFacts::currentVersion());
    const QUrl mail = QUrl::fromEncoded("mailto:" + supportAddress.toUtf8() +
                                        "?subject=" + subject + "&body=" + body);
    if (!mail.isValid()) return QUrl(u"mailto:"_s + supportAddress);
    return mail;
}

QStringList IntegrationsSettings::vaultFolders() const
{
    QStringList folders;
    const Library::Snapshot snapshot = m_library.full();
    // Without a snapshot the list is empty, and the Obsidian row then reads as not installed.
    if (!snapshot) return folders;
    for (const RootPath& vault : snapshot->vaults()) {
        const std::optional<QUrl> root = m_library.url(vault.root);
        if (!root) continue;
        QString folder = root->toLocalFile();
        // An empty path means the vault is the root itself. Otherwise exactly one slash joins the
        // two: "/notes" and "work" give "/notes/work", while the root "/" gives "/work".
        if (!vault.path.isEmpty())
            folder += (folder.endsWith(u'/') ? QString() : u"/"_s) + vault.path;
        folders << folder;
    }
    return folders;
}

void IntegrationsSettings::refresh()
{
    // With questions 4 and 5 both under way, m_asked is 5, so the answer to 4 is dropped even if
    // it arrives first.
    const quint64 asked = ++m_asked;
    // The captures are filled here, on the caller's thread, so the library and the pane's members
    // are read before the work starts and never from within it.
    OffThread::then(
        this,
        [vaults = vaultFolders(), folder = home, closed = sandboxed] {
            return detect(vaults, folder, closed);
        },
        [this, asked](const Facts& found) {
            // An answer to an older question never replaces a newer one.
            if (asked != m_asked) return;
            m_facts = found;
            showFacts(found);
        });
}

void IntegrationsSettings::showStatus(Row& row, const std::optional<IntegrationStatus>& status)
{
    // No status differs from off: the row then shows no dot at all. Both paths set row.dot along
    // with the aside, so it names the dot handed over last or is null.
    if (!status) {
        row.row->setAside(nullptr);
        row.dot = nullptr;
        return;
    }
    auto* dot = new StatusDot(status->kind, status->word(), status->detail);
    QFont small = dot->font();
    small.setPointSizeF(SettingsType::settings(12));
    dot->setFont(small);
    dot->setObjectName(u"status"_s);
    row.row->setAside(dot);
    row.dot = dot;
}

void IntegrationsSettings::showFacts(const Facts& facts)
{
    const auto label = [](QPushButton& button, const std::optional<IntegrationStatus>& status,
                          const QString& get, const QString& pageName) {
        // A missing status is treated as off for the button, so the user is still offered the way
        // to get the companion.
        const StatusDot::Kind kind = status ? status->kind : StatusDot::Kind::off;
        if (kind == StatusDot::Kind::on) {
            button.setText(u"Learn More…"_s);
            button.setToolTip(u"Open "_s + pageName);
            asLink(button);
        } else {
            // Undoes asLink() from an earlier answer; a default palette drops the link colour and
            // lets the button inherit its colours again.
            button.setFlat(false);
            button.setPalette(QPalette());
            button.setCursor(Qt::ArrowCursor);
            button.setText(kind == StatusDot::Kind::warn ? u"Update…"_s : get);
            button.setToolTip(u"Open "_s + pageName +
                              (kind == StatusDot::Kind::warn ? u" for the update"_s : QString()));
        }
    };
    showStatus(m_obsidian, facts.obsidian);
    label(*m_obsidianButton, facts.obsidian, u"Get Plugin…"_s, u"the Quorlen for Obsidian page"_s);
    showStatus(m_editor, facts.editor);
    label(*m_editorButton, facts.editor, u"Get Extension…"_s, u"the Quorlen for VS Code page"_s);
    showStatus(m_agent, facts.agent.status);
    // Reads m_facts and not the argument, so refresh() has to store the new facts before it calls
    // this method.
    showAgent();
}

void IntegrationsSettings::showAgent()
{
    // Empty facts count as not installed, so this can run before the first answer, for instance
    // after an early copy.
    const ClaudeCodePlugin::State state =
        m_facts ? m_facts->agent : ClaudeCodePlugin::State{false, false, std::nullopt};
    const bool on = state.status && state.status->kind == StatusDot::Kind::on;
    const bool update = state.installed && !state.upToDate;
    m_agentLearn->setVisible(on);
    m_copy->setVisible(!on);
    m_download->setVisible(!on);
    // "Copied" outranks both other labels for as long as the flag is set, even if new facts arrive
    // meanwhile.
    m_copy->setText(m_copied ? u"Copied"_s
                    : update ? u"Copy Update Steps"_s
                             : u"Copy Install Steps"_s);
    m_download->setText(update ? u"Update…"_s : u"Download…"_s);
}

void IntegrationsSettings::copySteps()
{
    const ClaudeCodePlugin::State state =
        m_facts ? m_facts->agent : ClaudeCodePlugin::State{false, false, std::nullopt};
    // The same test as in showAgent(), so the steps copied are the ones the button's label named.
    const bool update = state.installed && !state.upToDate;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(ClaudeCodePlugin::steps(update, downloads));
    m_copied = true;
    showAgent();
    // Each copy puts its own reset in line; none cancels another.
    m_resets.push_back(m_timers.after(std::chrono::milliseconds(1500), [this] {
        // With copies at 0 and 1000 ms, the first reset ends "Copied" at about 1500 ms, and the
        // second, at about 2500 ms, finds the flag already false.
        m_copied = false;
        showAgent();
    }));
}

void IntegrationsSettings::showEvent(QShowEvent* event)
{
    SettingsForm::showEvent(event);
    // A companion can be installed or updated outside this app while the pane is hidden, so each
    // show asks again.
    refresh();
}

}  // namespace quorlen
