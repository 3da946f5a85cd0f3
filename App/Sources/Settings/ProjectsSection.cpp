/*
 * Lists the projects of one root folder, singly or in groups that fold, and lets the user rename
 * or ignore them. Library signals and setRoot lead to follow, which calls rebuild only when the
 * shown rows or the updating mark would differ. A rebuild throws the row widgets away and makes
 * new ones, so what must survive it is kept in members: the open groups, the project being
 * renamed, the typed draft and the last refusal. Renames and ignore edits go to the Library, and a
 * refused ignore comes back as text under the list.
 */
#include "Settings/ProjectsSection.h"

#include "Ignore/IgnoreRules.h"
#include "Model/OffThread.h"
#include "Panel/ChromeLook.h"
#include "Projects/ProjectRename.h"
#include "Rows/RefusalText.h"
#include "Settings/CappedList.h"
#include "Settings/FolderSectionHead.h"
#include "Settings/GroupExplanation.h"
#include "Settings/GroupOutlines.h"
#include "Settings/ProjectKind.h"
#include "Settings/RowIcon.h"
#include "Settings/SettingsType.h"
#include "Settings/SurfaceRows.h"
#include "Settings/SymbolMark.h"
#include "Settings/Updating.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The colour is looked up at the time of the call and stored in the widget's palette, so a
// different colour needs another call, as the rename note makes.
void tint(QWidget& widget, Palette::Name colour)
{
    QPalette colours = widget.palette();
    colours.setColor(QPalette::WindowText, chromeColor(widget, colour));
    widget.setPalette(colours);
}

QLabel* smallLabel(const QString& text, double points, Palette::Name colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(SettingsType::settings(points));
    label->setFont(font);
    tint(*label, colour);
    return label;
}

QLabel* pathLabel(const QString& text, bool bold, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(u"projectPath"_s);
    label->setTextFormat(Qt::PlainText);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(SettingsType::settings(13));
    if (bold) mono.setWeight(QFont::DemiBold);
    label->setFont(mono);
    // The ignored width hint keeps a long path from widening the row; the label takes the space
    // the layout gives it, down to 40.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setMinimumWidth(40);
    return label;
}

// A member row inside a group: indented, with a hairline guide down its leading side.
class GuidedRow final : public QWidget {
public:
    // Rows outside a group use this class too, with the guide off.
    explicit GuidedRow(bool guide) : m_guide(guide) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_guide) return;
        QPainter painter(this);
        // The line runs the full height of the row at x = 10, inside the margin of 30 that
        // plainRow leaves for a grouped project.
        painter.fillRect(QRect(10, 0, 1, height()), chromeColor(*this, Palette::Name::edge));
    }

private:
    bool m_guide;
};

// A group's row: a button over the whole row, so a click anywhere but its own button folds or
// unfolds it, as do Space and Return, and a screen reader hears a button.
class GroupRow final : public QAbstractButton {
public:
    explicit GroupRow(std::function<void()> toggle)
    {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        // The toggle rebuilds the list and so discards this very row. Queuing it lets the button
        // finish handling its click first.
        connect(this, &QAbstractButton::clicked, this, std::move(toggle), Qt::QueuedConnection);
    }
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The row's content is drawn by its children; only the keyboard focus frame is painted
        // here.
        if (!hasFocus()) return;
        QPainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
};

QString rootName(const RootInfo& info)
{
    if (info.givenName) return *info.givenName;
    // QFileInfo gives an empty file name for a path that ends in a slash, so the path is cleaned
    // first: "/srv/code/" becomes "/srv/code" and gives "code".
    return QFileInfo(QDir::cleanPath(info.url.toLocalFile())).fileName();
}

}  // namespace

ProjectsSection::ProjectsSection(const Library::Root& root, Library& library, QWidget* parent)
    : QWidget(parent), m_root(root), m_library(library)
{
    setObjectName(u"projects-"_s + root.info.id);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(SettingsType::settings(6)));
    // The heading and the lines under the surface line up with the rows inside it.
    const int inset = int(GroupOutlines::margin);
    m_updating = FolderSectionHead::add(*column, u"Projects"_s,
                                        u"Projects Quorlen found inside this folder."_s, this)
                     .updating;
    m_surface = new SurfaceRows(this);
    m_surface->setObjectName(u"projectsSurface"_s);
    column->addWidget(m_surface);
    m_refusalLine = smallLabel(QString(), 12, Palette::Name::terracotta, this);
    m_refusalLine->setObjectName(u"projectsRefusal"_s);
    m_refusalLine->setWordWrap(true);
    m_refusalLine->setContentsMargins(inset, 0, inset, 0);
    column->addWidget(m_refusalLine);

    connect(&m_library, &Library::fullChanged, this, &ProjectsSection::follow);
    connect(&m_library, &Library::ignoreEditsChanged, this, &ProjectsSection::follow);
    rebuild();
}

void ProjectsSection::setRoot(const Library::Root& root)
{
    if (root == m_root) return;
    // The submodule badges are read from m_root while rows are built and are not among what follow
    // compares, so a change in them has to force a rebuild.
    const bool badges = root.info.submodules != m_root.info.submodules;
    m_root = root;
    if (badges)
        rebuild();
    else
        follow();
}

// Finds the ignore edit still under way for this root, by its id, or nothing when there is none.
// Both follow and rebuild read it, for the updating mark and for the rows.
std::optional<Library::IgnoreEdit> ProjectsSection::pending() const
{
    const auto& edits = m_library.ignoreEdits();
    const auto found = edits.constFind(m_root.info.id);
    if (found == edits.constEnd()) return std::nullopt;
    return *found;
}

void ProjectsSection::follow()
{
    // Each refresh of the library tells; the rows are built again only when they change, so
    // a rename being typed keeps its field.
    const auto edit = pending();
    // Uses isHidden, which tells whether the mark itself was hidden; isVisible would also be false
    // while the whole page is not on screen, and the comparison would fail.
    if (edit.has_value() == !m_updating->isHidden() &&
        rows(listed(m_library.full(), m_root.info.id, edit)) == m_rows)
        return;
    rebuild();
}

void ProjectsSection::rebuild()
{
    const std::optional<Library::IgnoreEdit> edit = pending();
    m_updating->setVisible(edit.has_value());
    // Must be worked out as in follow, which compares its own result with this one to decide
    // whether anything changed.
    m_rows = rows(listed(m_library.full(), m_root.info.id, edit));

    // Read before the old content is hidden, because hiding a focused field takes its focus away.
    // The pointer is then cleared, and renameRow sets it again if a rename row is built.
    const bool typing = m_field && m_field->hasFocus();
    m_field = nullptr;
    if (m_content) {
        m_content->hide();
        // A rebuild can start from a control inside the old content, such as the pencil, so
        // deletion waits for the event loop. Hiding at once keeps the old rows from showing beside
        // the new ones.
        m_content->deleteLater();
        m_content = nullptr;
    }
    if (m_rows.empty()) {
        auto* empty =
            smallLabel(u"No projects inside this folder."_s, 13, Palette::Name::dim, this);
        empty->setObjectName(u"projectsEmpty"_s);
        m_content = empty;
    } else {
        auto* list = new CappedList(int(SettingsType::settings(300)), this);
        list->setObjectName(u"projectsList"_s);
        for (const Row& row : m_rows) {
            if (row.kind == Row::Kind::project) {
                list->addRow(projectRow(row.projects.front(), std::nullopt));
                continue;
            }
            list->addRow(groupRow(row));
            // A closed group adds just its own row. Its key stays in m_open across rebuilds, so an
            // open group is still open after the library refreshes.
            if (m_open.contains(row.key))
                for (const ProjectInfo& project : row.projects)
                    list->addRow(projectRow(project, row.key));
        }
        m_content = list;
    }
    m_surface->addRow(m_content);
    m_content->show();
    // Comes after the new content is in the surface and shown. Focus returns only if the old field
    // had it, so a background refresh does not take the keyboard from another control.
    if (m_field && typing) m_field->setFocus(Qt::OtherFocusReason);
    m_refusalLine->setText(m_refusal.value_or(QString()));
    m_refusalLine->setVisible(m_refusal.has_value());
}

QWidget* ProjectsSection::projectRow(const ProjectInfo& project,
                                     const std::optional<QString>& under)
{
    // An empty m_renaming equals no project, so then plain rows are built throughout.
    if (m_renaming == project.ref) return renameRow(project, under);
    return plainRow(project, under);
}

QWidget* ProjectsSection::plainRow(const ProjectInfo& project, const std::optional<QString>& under)
{
    auto* row = new GuidedRow(under.has_value());
    row->setObjectName(u"projectRow"_s);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(under ? 30 : 0, 2, 0, 2);
    line->setSpacing(8);
    const ProjectKind kind = ProjectKind::kind(project.project);
    auto* mark = new SymbolMark(kind.symbol, 20, Palette::Name::dim, row);
    mark->setToolTip(kind.label);
    mark->setAccessibleName(kind.label);
    line->addWidget(mark);
    auto* path = pathLabel(label(project.ref.path, under), false, row);
    line->addWidget(path, 1);
    if (m_root.info.submodules.contains(project.ref.path)) {
        auto* badge = smallLabel(u"submodule"_s, 11, Palette::Name::sage, row);
        badge->setObjectName(u"submoduleBadge"_s);
        badge->setToolTip(u"A submodule, from .gitmodules"_s);
        line->addWidget(badge);
    }
    // The extra label appears only for a project shown under another name than its folder's.
    if (project.project.name != project.project.folderName) {
        auto* shows =
            smallLabel(u"shows as "_s + project.project.name, 11, Palette::Name::dim, row);
        shows->setObjectName(u"showsAs"_s);
        line->addWidget(shows);
    }
    auto* pencil = new RowIcon(
        u"pencil"_s, u"Rename\u2026"_s,
        u"Show this project under another name; its folder and files stay as they are"_s,
        std::nullopt, [this, project] { startRenaming(project); }, row);
    pencil->setObjectName(u"renameProject"_s);
    line->addWidget(pencil);
    auto* hide = new RowIcon(
        u"eye.slash"_s, u"Ignore"_s, QString(), u"Ignore this folder"_s,
        [this, path = project.ref.path] { ignore(path); }, row);
    hide->setObjectName(u"ignoreProject"_s);
    line->addWidget(hide);
    return row;
}

// Builds the row that stands in for a project while it is renamed. The field starts from m_draft,
// not from the project's name, so a rebuild halfway through typing brings the typed text back. The
// field is also stored in m_field, through which rebuild and startRenaming give it focus.
QWidget* ProjectsSection::renameRow(const ProjectInfo& project, const std::optional<QString>& under)
{
    auto* row = new QWidget;
    row->setObjectName(u"projectRenameRow"_s);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(under ? 30 : 0, 2, 0, 2);
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    const ProjectKind kind = ProjectKind::kind(project.project);
    auto* mark = new SymbolMark(kind.symbol, 20, Palette::Name::dim, row);
    mark->setAccessibleName(kind.label);
    top->addWidget(mark);
    top->addWidget(pathLabel(label(project.ref.path, under), false, row));
    auto* field = new QLineEdit(m_draft, row);
    field->setObjectName(u"projectNameField"_s);
    field->setAccessibleName(u"New name"_s);
    field->setPlaceholderText(project.project.folderName);
    top->addWidget(field, 1);
    column->addLayout(top);
    auto* note = smallLabel(QString(), 12, Palette::Name::dim, row);
    note->setObjectName(u"projectNameNote"_s);
    note->setWordWrap(true);
    column->addWidget(note);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    // Going back to the folder's name makes sense only when another name is in use; it is asked
    // for by passing no name at all.
    if (project.project.name != project.project.folderName) {
        auto* folder = new QPushButton(u"Use Folder Name"_s, row);
        folder->setObjectName(u"useFolderName"_s);
        connect(folder, &QPushButton::clicked, this, [this, ref = project.ref] {
            m_library.renameProject(ref, std::nullopt);
            endRenaming();
        });
        buttons->addWidget(folder);
    }
    auto* cancel = new QPushButton(u"Cancel"_s, row);
    cancel->setObjectName(u"cancelRename"_s);
    connect(cancel, &QPushButton::clicked, this, &ProjectsSection::endRenaming);
    buttons->addWidget(cancel);
    auto* commit = new QPushButton(u"Rename"_s, row);
    commit->setObjectName(u"commitRename"_s);
    commit->setDefault(true);
    buttons->addWidget(commit);
    column->addLayout(buttons);

    QPointer<QLabel> noteLine(note);
    QPointer<QPushButton> commitButton(commit);
    // Checks the draft against the library's present projects, then updates the note, its colour
    // and the Rename button together. The guarded pointers turn a late call into nothing once
    // those widgets are gone.
    const auto follow = [this, project, noteLine, commitButton] {
        const ProjectNameCheck check = ProjectRename::check(m_draft, project, m_library.full());
        if (!noteLine || !commitButton) return;
        noteLine->setText(check.note);
        noteLine->setVisible(!check.note.isEmpty());
        tint(*noteLine, check.warns ? Palette::Name::amber : Palette::Name::dim);
        commitButton->setEnabled(check.canRename);
    };
    connect(field, &QLineEdit::textChanged, this, [this, follow](const QString& text) {
        // The draft is stored first because the check reads m_draft, not the field.
        m_draft = text;
        follow();
    });
    // Setting the field's first text came before the connection, so the first check is run by
    // hand.
    follow();
    connect(field, &QLineEdit::returnPressed, this, [this, project] { save(project); });
    connect(commit, &QPushButton::clicked, this, [this, project] { save(project); });
    auto* escape =
        new QShortcut(QKeySequence(Qt::Key_Escape), field, nullptr, nullptr, Qt::WidgetShortcut);
    connect(escape, &QShortcut::activated, this, &ProjectsSection::endRenaming);
    m_field = field;
    return row;
}

QWidget* ProjectsSection::groupRow(const Row& row)
{
    const bool open = m_open.contains(row.key);
    auto* widget = new GroupRow([this, key = row.key] { toggle(key); });
    widget->setObjectName(u"projectGroup"_s);
    // toggle reads this property to find the group's new row after a rebuild.
    widget->setProperty("folder", row.key);
    widget->setToolTip(open ? u"Hide its projects"_s : u"Show its projects"_s);
    widget->setAccessibleName(row.key + u"/, "_s + (open ? u"open"_s : u"closed"_s));
    widget->setAccessibleDescription(open ? u"Hide projects"_s : u"Show projects"_s);
    auto* line = new QHBoxLayout(widget);
    line->setContentsMargins(0, 2, 0, 2);
    line->setSpacing(8);
    line->addWidget(new SymbolMark(u"folder.fill"_s, 20, Palette::Name::sage, widget));
    line->addWidget(pathLabel(row.key + u'/', true, widget), 1);
    auto* all = new QPushButton(u"Ignore All"_s, widget);
    all->setObjectName(u"ignoreGroup"_s);
    all->setAccessibleName(u"Ignore All in "_s + row.key + u'/');
    // Ignores the group's folder as one entry, not its projects one by one.
    connect(all, &QPushButton::clicked, this, [this, key = row.key] { ignore(key); });
    line->addWidget(all);
    return widget;
}

void ProjectsSection::toggle(const QString& folder)
{
    // Removing reports whether the key was there: an open group is closed, and otherwise the key
    // is added and the group opens.
    if (!m_open.remove(folder)) m_open.insert(folder);
    rebuild();
    // The row that was clicked is gone after the rebuild, so focus moves to its replacement. Old
    // rows may still be waiting for deletion and carry the same name and property; they are
    // hidden, or inside hidden content.
    for (QWidget* group : findChildren<QWidget*>(u"projectGroup"_s))
        if (group->property("folder").toString() == folder && !group->isHidden())
            group->setFocus(Qt::OtherFocusReason);
}

void ProjectsSection::startRenaming(const ProjectInfo& project)
{
    // Draft and project must be set before the rebuild, as renameRow and projectRow read them.
    // Starting on a second project drops the draft of the first.
    m_draft = project.project.name;
    m_renaming = project.ref;
    rebuild();
    // There is no field if the project's row was not built, for example when it has left the list.
    if (m_field) {
        m_field->selectAll();
        m_field->setFocus(Qt::OtherFocusReason);
    }
}

void ProjectsSection::save(const ProjectInfo& project)
{
    // Checked again here because Return in the field also leads to this method, and a disabled
    // Rename button does not stop it.
    if (!ProjectRename::check(m_draft, project, m_library.full()).canRename) return;
    m_library.renameProject(project.ref, m_draft);
    endRenaming();
}

// Ends the rename at once but queues the rebuild, since the callers are signals from the buttons,
// field and shortcut of the row that the rebuild discards. m_draft keeps its old text until
// startRenaming overwrites it.
void ProjectsSection::endRenaming()
{
    m_renaming.reset();
    QMetaObject::invokeMethod(
        this, [this] { rebuild(); }, Qt::QueuedConnection);
}

void ProjectsSection::ignore(const QString& folder)
{
    const QString entry = IgnoreRules::entry(folder);
    // A copy, because the answer may come after setRoot has changed m_root, and the message should
    // name the folder the edit was for.
    const RootInfo info = m_root.info;
    OffThread::answered(
        m_library.editIgnores(m_root, {entry}, {}), this,
        [this, info](const std::optional<WriteRefusal>& refusal) {
            // An answer without a refusal clears the message left by an earlier one.
            m_refusal.reset();
            if (refusal) {
                const auto text = RefusalText::make(
                    *refusal, [info](const QString&) { return std::optional(rootName(info)); },
                    [info](const QString&) { return std::optional(info.url); });
                // A refusal with no text, or with an empty message, leaves the line under the list
                // hidden.
                if (text && !text->message.isEmpty()) m_refusal = text->message;
            }
            // Calls rebuild directly, as follow does not compare the refusal and could return
            // without showing it.
            rebuild();
        });
}

}  // namespace quorlen
