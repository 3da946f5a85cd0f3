/*
 * Builds the settings page for the editors that open files, both in general and for single
 * projects. The add methods create the lasting widgets once, and the show methods refill them from
 * the preferences, the library and the set of installed editors. A user's choice is written to the
 * preferences, whose change signals run the show methods again. The installed editors are looked
 * up separately, and both parts of the page are filled again when the answer arrives. Only the
 * selected project is state of the page itself, and it decides whether the minus button is
 * enabled.
 */
#include "Settings/OpenInSettings.h"

#include "Model/Library.h"
#include "Model/OffThread.h"
#include "Model/PreferenceKeys.h"
#include "Model/Preferences.h"
#include "Open/InstalledApps.h"
#include "Panel/ChromeLook.h"
#include "Settings/CappedList.h"
#include "Settings/DisplayPath.h"
#include "Settings/PlusMinus.h"
#include "Settings/PreferenceBinding.h"
#include "Settings/SelectableRow.h"
#include "Settings/SettingsGroup.h"
#include "Settings/SettingsRow.h"
#include "Settings/SettingsStyle.h"
#include "Settings/SettingsSwitch.h"
#include "Settings/SettingsType.h"
#include "Snapshot/IndexSnapshot.h"
#include "TaskList/TaskList.h"

#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSignalBlocker>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Stored as item data beside the editor values, so it must differ from all of them. In the code
// picker it means the system default, in the Markdown picker no editor of its own.
constexpr int systemChoice = -1;

// One project with an editor of its own: a click anywhere outside its picker selects it.
class ProjectRow final : public SelectableRow {
public:
    ProjectRow(const QString& folder, bool selected, std::function<void()> pick)
        : SelectableRow(folder, selected, std::move(pick))
    {
    }
};

}  // namespace

OpenInSettings::OpenInSettings(Library& library, Preferences& preferences, InstalledApps& apps,
                               QWidget* parent)
    : SettingsForm(SettingsTab::openIn, parent), m_library(library), m_preferences(preferences)
{
    // Both parts must exist before the lookup and the signals below can call the show methods,
    // which use their widgets without a check.
    addEditors();
    addProjects();
    // The first function only gathers a set and touches no member of the page; the second stores
    // it and refills the page. The first holds apps by reference, so apps has to outlive the
    // lookup.
    OffThread::then(
        this,
        [&apps] {
            OpenInChoices::Installed found;
            for (const Editor editor : allCases<Editor>())
                if (apps.urlBlocking(editor)) found.insert(editor);
            return found;
        },
        [this](const OpenInChoices::Installed& found) {
            m_installed = found;
            showEditors();
            showProjects();
        });
    // Both settings share one refill, so a change made elsewhere shows up here too.
    connect(&m_preferences, &Preferences::codeEditorChanged, this, &OpenInSettings::showEditors);
    connect(&m_preferences, &Preferences::markdownEditorChanged, this,
            &OpenInSettings::showEditors);
    // Queued: the change may come from a picker in a row the list is about to rebuild.
    connect(&m_preferences, &Preferences::projectEditorsChanged, this,
            &OpenInSettings::showProjects, Qt::QueuedConnection);
    // Project names come from the library's snapshot, so a new snapshot can add, rename or drop
    // them.
    connect(&m_library, &Library::fullChanged, this, &OpenInSettings::showProjects);
}

void OpenInSettings::addEditors()
{
    SettingsGroup* group = addGroup(
        u"Editors"_s, u"The editor a click opens. A project that names its own uses it first."_s);
    m_code = new QComboBox;
    m_code->setObjectName(u"codeEditor"_s);
    auto* code = group->add(new SettingsRow(u"Code editor"_s, std::nullopt, m_code));
    m_detected = new QLabel(u"Detected"_s);
    m_detected->setObjectName(u"detected"_s);
    m_detected->setToolTip(u"Picked from the editors installed. Choose one to keep it."_s);
    QFont small = m_detected->font();
    small.setPointSizeF(SettingsType::settings(11));
    m_detected->setFont(small);
    QPalette tint = m_detected->palette();
    tint.setColor(QPalette::WindowText, chromeColor(*this, Palette::Name::sage));
    m_detected->setPalette(tint);
    code->setAside(m_detected);
    // The activated signal is sent for a choice by the user, not for an index set in code, so
    // refilling the box stores nothing.
    connect(m_code, &QComboBox::activated, this, [this](int index) {
        const QVariant data = m_code->itemData(index);
        // A separator carries no data, and without this test it would be read as the editor with
        // value 0.
        if (!data.isValid()) return;
        m_preferences.setCodeEditor(data.toInt() == systemChoice
                                        ? EditorSetting::system()
                                        : EditorSetting::editor(Editor(data.toInt())));
    });

    m_markdown = new QComboBox;
    m_markdown->setObjectName(u"markdownEditor"_s);
    group->addRow(new SettingsRow(u"Markdown editor"_s, std::nullopt, m_markdown));
    connect(m_markdown, &QComboBox::activated, this, [this](int index) {
        const QVariant data = m_markdown->itemData(index);
        // As with the code picker, this keeps the separator from being taken for an editor.
        if (!data.isValid()) return;
        m_preferences.setMarkdownEditor(data.toInt() == systemChoice
                                            ? std::nullopt
                                            : std::optional<Editor>(Editor(data.toInt())));
    });

    m_vault = group->add(new SettingsSwitch(u"Vault Markdown opens in Obsidian"_s));
    // The binding ties the switch to its stored value; showEditors only decides whether the switch
    // is visible.
    PreferenceBinding::bind(*m_vault, m_preferences, PreferenceKeys::vaultMarkdownInObsidian);
    // Fills the pickers at once instead of leaving them empty until the lookup is done.
    showEditors();
}

void OpenInSettings::showEditors()
{
    const OpenInChoices::Installed have = installed();
    {
        // Clearing and refilling changes the current index several times, and the blocker keeps
        // those steps from being announced. The braces end the blocking as soon as this box is
        // done.
        const QSignalBlocker quiet(m_code);
        m_code->clear();
        for (const Editor editor : OpenInChoices::codeChoices(have))
            m_code->addItem(name(editor), int(editor));
        m_code->insertSeparator(m_code->count());
        m_code->addItem(u"System default"_s, systemChoice);
        const EditorSetting shown =
            OpenInChoices::shownCodeEditor(m_preferences.codeEditor(), have);
        // A stored editor that is not installed is not in the list. findData then returns -1 and
        // the box shows no choice, while the setting itself stays as it was.
        m_code->setCurrentIndex(
            m_code->findData(shown.editor() ? int(*shown.editor()) : systemChoice));
    }
    // Any stored choice hides the label, the system default included, since the label marks a
    // value that was not chosen.
    m_detected->setVisible(!m_preferences.codeEditor().has_value());
    {
        const QSignalBlocker quiet(m_markdown);
        m_markdown->clear();
        m_markdown->addItem(u"Same as code editor"_s, systemChoice);
        m_markdown->insertSeparator(m_markdown->count());
        for (const Editor editor : OpenInChoices::markdownChoices(have))
            m_markdown->addItem(name(editor), int(editor));
        const std::optional<Editor> chosen = m_preferences.markdownEditor();
        m_markdown->setCurrentIndex(m_markdown->findData(chosen ? int(*chosen) : systemChoice));
    }
    // Without Obsidian the row goes and the setting keeps its value.
    m_vault->setVisible(have.contains(Editor::obsidian));
}

void OpenInSettings::addProjects()
{
    SettingsGroup* group = addGroup(u"Projects with their own editor"_s,
                                    u"Projects that open in an editor of their own."_s);
    m_none = group->add(new QLabel(u"No projects with their own editor yet."_s));
    m_none->setObjectName(u"noProjects"_s);
    SettingsStyle::setLevel(*m_none, SettingsStyle::Level::secondary);
    m_projects = group->add(new CappedList(160));
    m_projects->setObjectName(u"projectEditors"_s);
    // Plus does nothing on a click of its own, because the menu set on its button below does the
    // adding.
    m_plusMinus = new PlusMinus([] {}, [this] { removeOverride(); });
    m_plusMinus->setCanRemove(false);
    m_addMenu = new QMenu(m_plusMinus);
    m_addMenu->setObjectName(u"addProject"_s);
    m_plusMinus->addButton()->setMenu(m_addMenu);
    m_plusMinus->addButton()->setPopupMode(QToolButton::InstantPopup);
    // A plain plus, as beside every other list: no menu arrow.
    m_plusMinus->addButton()->setStyleSheet(u"QToolButton::menu-indicator { image: none; }"_s);
    // Filled anew each time it opens, so it matches the projects and stored editors of that moment
    // and needs no updating in between.
    connect(m_addMenu, &QMenu::aboutToShow, this, [this] {
        m_addMenu->clear();
        for (const auto& [folder, title] :
             OpenInChoices::addable(projectNames(), m_preferences.projectEditors())) {
            // A named copy for the lambda to capture, since C++17 does not allow capturing a
            // structured binding.
            const QString chosen = folder;
            m_addMenu->addAction(title, this, [this, chosen] { addOverride(chosen); });
        }
    });
    auto* footer = new QWidget;
    auto* line = new QHBoxLayout(footer);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(m_plusMinus);
    line->addStretch(1);
    group->layout()->addWidget(footer);
    showProjects();
}

OpenInChoices::Names OpenInSettings::projectNames() const
{
    const Library::Snapshot snapshot = m_library.full();
    // Without a snapshot there are no names: the menu stays empty, and stored projects are listed
    // by the last part of their path.
    if (!snapshot) return {};
    std::vector<std::pair<QString, RootPath>> projects;
    for (const auto& [title, scope] : TaskList::scopes(*snapshot))
        if (scope.isProject()) projects.emplace_back(title, scope.project);
    // The snapshot gives each project as a root id and a path inside it. The lookup turns the id
    // into a local folder, and an id the library has no address for yields nothing, which drops
    // the project.
    return OpenInChoices::projectNames(projects, [this](const QString& root) {
        const std::optional<QUrl> url = m_library.url(root);
        return url ? std::optional<QString>(url->toLocalFile()) : std::nullopt;
    });
}

void OpenInSettings::showProjects()
{
    const OpenInChoices::Names names = projectNames();
    const OpenInChoices::Editors editors = m_preferences.projectEditors();
    const std::vector<QString> folders = OpenInChoices::overridden(editors, names);
    m_none->setVisible(folders.empty());
    m_projects->setVisible(!folders.empty());
    // The rows are built from scratch on each call, so a caller running inside a row's own signal
    // has to queue this method.
    m_projects->clearRows();
    const OpenInChoices::Installed have = installed();
    for (const QString& folder : folders) {
        auto* row =
            new ProjectRow(folder, m_selection == folder, [this, folder] { select(folder); });
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(6, 3, 6, 3);
        // A stored folder may match no project in the snapshot. Its row stays, so that the entry
        // can still be changed or removed, but is set back in style: /data/Notes/work is then
        // shown as work, with the path in the tooltip.
        const bool known = names.contains(folder);
        auto* title = new QLabel(known ? names.value(folder) : folder.section(u'/', -1), row);
        title->setObjectName(u"projectName"_s);
        title->setTextFormat(Qt::PlainText);
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPointSizeF(SettingsType::settings(13));
        title->setFont(mono);
        title->setToolTip(DisplayPath::of(folder));
        if (!known) SettingsStyle::setLevel(*title, SettingsStyle::Level::secondary);
        line->addWidget(title);
        line->addStretch(1);
        auto* picker = new QComboBox(row);
        picker->setAccessibleName(u"Editor"_s);
        for (const Editor editor : OpenInChoices::overrideChoices(have))
            picker->addItem(name(editor), int(editor));
        // As in the pickers above, an editor that is not offered leaves the box without a choice.
        picker->setCurrentIndex(
            picker->findData(int(OpenInChoices::projectEditor(editors, folder, have))));
        connect(picker, &QComboBox::activated, this, [this, picker, folder](int index) {
            if (index < 0) return;
            // Read afresh instead of captured when the row was built, so that changes made to
            // other projects since then are not overwritten.
            OpenInChoices::Editors changed = m_preferences.projectEditors();
            changed.insert(folder, Editor(picker->itemData(index).toInt()));
            m_preferences.setProjectEditors(changed);
        });
        line->addWidget(picker);
        m_projects->addRow(row);
    }
}

void OpenInSettings::select(const QString& folder)
{
    m_selection = folder;
    m_plusMinus->setCanRemove(true);
    // Queued because the click comes from a row that showProjects replaces. The minus button does
    // not depend on the rows and is enabled right away.
    QMetaObject::invokeMethod(this, &OpenInSettings::showProjects, Qt::QueuedConnection);
}

void OpenInSettings::addOverride(const QString& folder)
{
    const auto editor = OpenInChoices::editorToAdd(m_preferences.codeEditor(), installed());
    // With no editor to give, nothing is stored and the earlier selection stays.
    if (!editor) return;
    OpenInChoices::Editors changed = m_preferences.projectEditors();
    changed.insert(folder, *editor);
    // Set before the rows are drawn again, so the new project appears selected and minus can take
    // it straight back out.
    m_selection = folder;
    m_plusMinus->setCanRemove(true);
    m_preferences.setProjectEditors(changed);
    // The refresh through the change signal is queued, so this call shows the new row at once. It
    // comes from the menu and not from a row, so no row is replaced during its own signal.
    showProjects();
}

void OpenInSettings::removeOverride()
{
    if (!m_selection) return;
    OpenInChoices::Editors changed = m_preferences.projectEditors();
    // Removes only the stored editor, not the project, which the menu offers again if the snapshot
    // still has it.
    changed.remove(*m_selection);
    // Reset after its last use above and before the redraw, so no row is drawn as selected and
    // minus stays off until another row is clicked.
    m_selection.reset();
    m_plusMinus->setCanRemove(false);
    m_preferences.setProjectEditors(changed);
    showProjects();
}

}  // namespace quorlen
