/*
 * Shows one watched folder with its name, path and status, and swaps the name for an editor while
 * it is being renamed. A folder that is itself a project in the library's full snapshot is renamed
 * through the library; any other gets an entry in the folder names of the preferences. Signals
 * from both lead to redraw, which also judges an open draft again. A non-null m_field means that
 * the editor is open, and closeEditor clears the editor's four pointers together.
 */
#include "Settings/FolderCard.h"

#include "Model/Preferences.h"
#include "Panel/ChromeLook.h"
#include "Projects/ProjectRename.h"
#include "Settings/DisplayPath.h"
#include "Settings/FolderStatus.h"
#include "Settings/PaneIcon.h"
#include "Settings/ProjectKind.h"
#include "Settings/SettingsType.h"
#include "Snapshot/IndexSnapshot.h"
#include "Text/TextLines.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

QString siteName(SiteSystem system)
{
    switch (system) {
        case SiteSystem::markdown:
            return u"Markdown blog"_s;
        case SiteSystem::hugo:
            return u"Hugo site"_s;
        case SiteSystem::jekyll:
            return u"Jekyll site"_s;
        case SiteSystem::hexo:
            return u"Hexo site"_s;
        case SiteSystem::eleventy:
            return u"Eleventy site"_s;
        case SiteSystem::astro:
            return u"Astro site"_s;
    }
    return u"Site"_s;
}

void tint(QLabel& label, Palette::Name colour)
{
    QPalette colours = label.palette();
    colours.setColor(QPalette::WindowText, chromeColor(label, colour));
    label.setPalette(colours);
}

}  // namespace

// None until a full snapshot exists, or when the folder itself is not a project in it. A matching
// site's system goes before the project's general kind, so a Hugo folder reads "Hugo site".
std::optional<QString> FolderCard::kind(const Library::Snapshot& full, const Library::Root& root)
{
    if (!full) return std::nullopt;
    // An empty path under the root's id stands for the watched folder itself, so projects deeper
    // inside it don't match.
    const RootPath top{root.info.id, QString()};
    for (const ProjectInfo& project : full->projects()) {
        if (project.ref != top) continue;
        for (const HugoSite& site : full->sites())
            if (site.ref == top) return siteName(site.system);
        const QString label = ProjectKind::kind(project.project).label;
        // This label would be wrong for the watched folder itself, so it is shortened. The match
        // is by text and has to follow any change of wording in ProjectKind.
        return label == u"Site inside a project"_s ? u"Site"_s : label;
    }
    return std::nullopt;
}

// Gives the name worth storing, or none when the folder's own name will do. For a folder "Docs",
// the draft " Notes " gives "Notes", while "Docs " and a blank draft give none, and rename then
// removes the entry.
std::optional<QString> FolderCard::kept(const QString& draft, const QString& folderName)
{
    const QString name = trimmingWhitespace(draft);
    if (name.isEmpty() || name == folderName) return std::nullopt;
    return name;
}

FolderCard::FolderCard(const Library::Root& root, Library& library, Preferences& preferences,
                       QWidget* parent)
    : QWidget(parent), m_root(root), m_library(library), m_preferences(preferences)
{
    setObjectName(u"folderCard"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(int(SettingsType::settings(12)));
    auto* icon = new PaneIcon(SettingsTab::folders, 32, this);
    row->addWidget(icon, 0, Qt::AlignTop);
    m_column = new QVBoxLayout;
    m_column->setSpacing(2);
    m_name = new QLabel(this);
    m_name->setObjectName(u"folderName"_s);
    QFont heading = m_name->font();
    heading.setPointSizeF(SettingsType::settings(14));
    heading.setWeight(QFont::DemiBold);
    m_name->setFont(heading);
    m_column->addWidget(m_name);
    m_path = new QLabel(this);
    m_path->setObjectName(u"folderPath"_s);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(SettingsType::settings(12));
    m_path->setFont(mono);
    // The path's length has no say in the card's width, so a long one can't stretch the pane; the
    // tooltip holds it in full.
    m_path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    tint(*m_path, Palette::Name::dim);
    m_column->addWidget(m_path);
    // Starts without a kind; the redraw at the end of the constructor supplies it.
    m_status = new FolderStatus(root, std::nullopt, this);
    m_column->addWidget(m_status);
    row->addLayout(m_column, 1);
    m_renameButton = new QPushButton(u"Rename\u2026"_s, this);
    m_renameButton->setObjectName(u"renameFolder"_s);
    m_renameButton->setToolTip(u"Give this folder a name of your own; the folder stays as it is"_s);
    connect(m_renameButton, &QPushButton::clicked, this, &FolderCard::startRenaming);
    row->addWidget(m_renameButton, 0, Qt::AlignTop);

    connect(&m_library, &Library::fullChanged, this, &FolderCard::redraw);
    connect(&m_library, &Library::snapshotChanged, this, &FolderCard::redraw);
    connect(&m_preferences, &Preferences::folderNamesChanged, this, &FolderCard::redraw);
    redraw();
}

void FolderCard::setRoot(const Library::Root& root)
{
    // An unchanged root needs no redraw, so the caller may pass it again freely.
    if (root == m_root) return;
    m_root = root;
    redraw();
}

// The result decides where a name is kept: rename, useFolderName and buildEditor take the
// library's way when there is a project and the preferences' way when it is null. It is null as
// well while no full snapshot has been loaded.
const ProjectInfo* FolderCard::topProject() const
{
    const Library::Snapshot full = m_library.full();
    if (!full) return nullptr;
    const RootPath top{m_root.info.id, QString()};
    for (const ProjectInfo& project : full->projects())
        if (project.ref == top) return &project;
    return nullptr;
}

QString FolderCard::folderName() const
{
    // Cleaning removes a slash at the end, after which fileName would be empty: "/Users/me/Docs/"
    // gives "Docs".
    return QFileInfo(QDir::cleanPath(m_root.info.url.toLocalFile())).fileName();
}

// None means that there is no project to judge the name against, which followDraft treats as
// permission to rename. Without an open editor the draft counts as empty.
std::optional<ProjectNameCheck> FolderCard::check() const
{
    const ProjectInfo* project = topProject();
    if (!project) return std::nullopt;
    return ProjectRename::check(m_field ? m_field->text() : QString(), *project, m_library.full());
}

void FolderCard::redraw()
{
    const QString name = m_library.name(m_root);
    m_name->setText(name);
    m_name->setAccessibleName(name);
    const QString path = DisplayPath::of(m_root.info.url);
    m_path->setText(path);
    m_path->setToolTip(path);
    m_status->show(m_root, kind(m_library.full(), m_root));
    // A new snapshot can change the verdict on the name being typed, so the note and the Rename
    // button are worked out again.
    if (m_field) followDraft();
}

void FolderCard::startRenaming()
{
    // A second editor would overwrite the pointers to the first and leave it in the card.
    if (m_field) return;
    buildEditor();
    m_field->setText(m_library.name(m_root));
    m_field->selectAll();
    m_field->setFocus(Qt::OtherFocusReason);
    // setText sends textChanged only when the text differs, so an empty name would otherwise leave
    // the note and the button unset.
    followDraft();
}

void FolderCard::buildEditor()
{
    m_editor = new QWidget(this);
    m_editor->setObjectName(u"folderRenameEditor"_s);
    auto* column = new QVBoxLayout(m_editor);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_field = new QLineEdit(m_editor);
    m_field->setObjectName(u"folderNameField"_s);
    m_field->setAccessibleName(u"Name"_s);
    m_field->setPlaceholderText(folderName());
    column->addWidget(m_field);
    m_note = new QLabel(m_editor);
    m_note->setObjectName(u"folderNameNote"_s);
    m_note->setWordWrap(true);
    QFont small = m_note->font();
    small.setPointSizeF(SettingsType::settings(12));
    m_note->setFont(small);
    column->addWidget(m_note);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    // Looked up once, when the editor opens: "Use Folder Name" is offered only where there is a
    // name of the user's own to give up.
    const bool ownName = topProject() ? topProject()->project.isRenamed()
                                      : m_preferences.folderNames().contains(m_root.info.id);
    if (ownName) {
        auto* folder = new QPushButton(u"Use Folder Name"_s, m_editor);
        folder->setObjectName(u"useFolderName"_s);
        connect(folder, &QPushButton::clicked, this, &FolderCard::useFolderName);
        buttons->addWidget(folder);
    }
    auto* cancel = new QPushButton(u"Cancel"_s, m_editor);
    cancel->setObjectName(u"cancelRename"_s);
    connect(cancel, &QPushButton::clicked, this, &FolderCard::closeEditor);
    buttons->addWidget(cancel);
    m_commit = new QPushButton(u"Rename"_s, m_editor);
    m_commit->setObjectName(u"commitRename"_s);
    m_commit->setDefault(true);
    connect(m_commit, &QPushButton::clicked, this, &FolderCard::rename);
    buttons->addWidget(m_commit);
    column->addLayout(buttons);
    // Connected after m_note and m_commit exist, because followDraft uses both.
    connect(m_field, &QLineEdit::textChanged, this, &FolderCard::followDraft);
    connect(m_field, &QLineEdit::returnPressed, this, &FolderCard::rename);
    // Works only while the field itself has the focus, so Escape keeps its usual meaning
    // elsewhere.
    auto* escape =
        new QShortcut(QKeySequence(Qt::Key_Escape), m_field, nullptr, nullptr, Qt::WidgetShortcut);
    connect(escape, &QShortcut::activated, this, &FolderCard::closeEditor);
    m_name->hide();
    m_renameButton->hide();
    // Position 0 is where the hidden name stood, above the path and the status.
    m_column->insertWidget(0, m_editor);
}

void FolderCard::followDraft()
{
    const auto judged = check();
    const QString note = judged ? judged->note : QString();
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
    tint(*m_note, judged && judged->warns ? Palette::Name::amber : Palette::Name::dim);
    m_commit->setEnabled(!judged || judged->canRename);
}

void FolderCard::rename()
{
    // Return and the button both lead here, so a second call after the editor has closed has to do
    // nothing.
    if (!m_field) return;
    const QString draft = m_field->text();
    if (const ProjectInfo* project = topProject()) {
        // Return reaches this even when the Rename button is disabled, so the verdict is asked for
        // again. check() has a value here because it is none only without a project.
        if (!check()->canRename) return;
        m_library.renameProject(project->ref, draft);
    } else {
        auto names = m_preferences.folderNames();
        if (const auto name = kept(draft, folderName()))
            names.insert(m_root.info.id, *name);
        else
            names.remove(m_root.info.id);
        m_preferences.setFolderNames(names);
    }
    closeEditor();
}

void FolderCard::useFolderName()
{
    if (const ProjectInfo* project = topProject()) {
        // Passing no name gives up the user's own one, as removing the entry does in the other
        // branch.
        m_library.renameProject(project->ref, std::nullopt);
    } else {
        auto names = m_preferences.folderNames();
        names.remove(m_root.info.id);
        m_preferences.setFolderNames(names);
    }
    closeEditor();
}

void FolderCard::closeEditor()
{
    if (!m_editor) return;
    m_editor->hide();
    // The call usually comes from a button, the field or the shortcut inside the editor, so
    // deleting it at once would destroy the sender during its own signal.
    m_editor->deleteLater();
    // Cleared now, although the widgets live until the event loop runs, so that the redraw below
    // skips the draft and startRenaming can build a new editor.
    m_editor = nullptr;
    m_field = nullptr;
    m_note = nullptr;
    m_commit = nullptr;
    m_name->show();
    m_renameButton->show();
    // A hidden button can't take the focus, so it is shown first; the keyboard then continues from
    // where the rename began.
    m_renameButton->setFocus(Qt::OtherFocusReason);
    redraw();
}

}  // namespace quorlen
