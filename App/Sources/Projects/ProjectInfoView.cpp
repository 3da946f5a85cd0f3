/*
 * Shows a project's details as a grid of titled rows and rebuilds the whole grid when something
 * they rest on changes. The rows draw on the library's snapshot, the preferences and two answers
 * that arrive later: the folder's listing and the text naming the editors. The listing comes first
 * in that chain, because the editor text depends on whether the entries look like an Apple
 * project. Each request takes a number, and an answer with an outdated number is dropped. Buttons
 * in the rows write to the library or the preferences, and the change signals bring the new state
 * back here.
 */
#include "Projects/ProjectInfoView.h"
#include "Panel/PlatformWording.h"

#include "Cards/PathLink.h"
#include "Cards/WrappingRow.h"
#include "Model/Library.h"
#include "Model/OffThread.h"
#include "Model/Preferences.h"
#include "Open/Opener.h"
#include "Panel/ChromeLook.h"
#include "Panel/Clickable.h"
#include "Panel/Metrics.h"
#include "Panel/PopupMenu.h"
#include "Panel/Symbols.h"
#include "Panel/Typeface.h"
#include "Projects/ProjectInfoRows.h"
#include "Projects/TagLinkChip.h"
#include "Rows/QuietButton.h"
#include "Snapshot/IndexSnapshot.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The parent must not be null, since the colour is read from it. Plain text format makes a name
// containing markup characters show as it is written.
QLabel* label(const QString& text, Palette::Name colour, double size, QWidget* parent,
              bool wraps = true)
{
    auto* made = new QLabel(text, parent);
    made->setFont(Typeface::sized(size));
    made->setWordWrap(wraps);
    made->setTextFormat(Qt::PlainText);
    QPalette colours = made->palette();
    colours.setColor(QPalette::WindowText, chromeColor(*parent, colour));
    made->setPalette(colours);
    return made;
}

QuietButton* sageButton(const QString& title, const QString& help, QWidget* parent)
{
    auto* button = new QuietButton(title, parent);
    button->setFont(Typeface::sized(12));
    button->setColours(Palette::Name::sage);
    button->setToolTip(help);
    return button;
}

// The small "x" of an earlier-name chip.
class ForgetButton final : public Clickable {
public:
    explicit ForgetButton(QWidget* parent) : Clickable(parent)
    {
        setFixedSize(Metrics::scaled(16, 13), Metrics::scaled(16, 13));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The cross is half as wide as the button and centred in it, which leaves a margin that
        // can be clicked too.
        const qreal side = Metrics::scaledF(8, 13);
        const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
        Symbols::draw(painter, u"xmark"_s, box, chromeColor(*this, Palette::Name::dim), 1.8);
    }
};

// A rounded overlay behind an earlier name and its forget button.
class NameChip final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 4, 4);
        painter.fillPath(shape, chromeColor(*this, Palette::Name::overlay));
    }
};

QString homeWritten(const QString& path)
{
    const QString home = QDir::homePath();
    if (path == home) return u"~"_s;
    // The slash is part of the test so that a folder merely starting with the same letters is left
    // alone: with home "/home/me", "/home/me/site" becomes "~/site" while "/home/men/site" stays.
    if (path.startsWith(home + u'/')) return u'~' + path.mid(home.size());
    return path;
}

}  // namespace

ProjectInfoView::ProjectInfoView(RootPath project, Sources sources, QWidget* parent)
    : QWidget(parent), m_project(std::move(project)), m_sources(std::move(sources))
{
    setObjectName(u"projectInfoView"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The grid lives in a widget of its own, which the row code finds again as the grid's parent
    // and uses as the parent of what it creates.
    auto* holder = new QWidget(this);
    outer->addWidget(holder);
    m_grid = new QGridLayout(holder);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(Metrics::scaled(10, 13));
    m_grid->setVerticalSpacing(Metrics::scaled(6, 13));
    m_grid->setColumnStretch(1, 1);

    // The rebuild shows the new snapshot's record at once, still with the previous entries; when
    // the new listing arrives the rows are built once more.
    connect(&m_sources.library, &Library::snapshotChanged, this, [this] {
        listFolder();
        rebuild();
    });
    Preferences& preferences = m_sources.preferences;
    // These two preferences are read while the rows are built, so a rebuild is enough. A changed
    // editor choice, handled below, has to be resolved again first.
    for (auto signal : {&Preferences::changelogProjectsChanged, &Preferences::ownershipChanged})
        connect(&preferences, signal, this, &ProjectInfoView::rebuild);
    connect(&preferences, &Preferences::projectEditorsChanged, this, [this] {
        resolveEditors();
        rebuild();
    });
    // The answers are gathered as they come and read when the editor menu is opened, so they need
    // no rebuild.
    if (m_sources.opener)
        for (Editor editor : allCases<Editor>()) {
            const QPointer<ProjectInfoView> self(this);
            OffThread::answered(m_sources.opener->isInstalled(editor), this,
                                [self, editor](bool installed) {
                                    if (self && installed) self->m_installed.insert(editor);
                                });
        }
    // At this point no entries are known, so the first resolving treats the project as not Apple
    // and the first rows lack what depends on the listing. Both are done again when the listing
    // arrives.
    listFolder();
    resolveEditors();
    rebuild();
}

QString ProjectInfoView::folder() const
{
    return m_sources.library.folder(m_project);
}

void ProjectInfoView::listFolder()
{
    const auto snapshot = m_sources.library.snapshot();
    // Nothing is started when the current snapshot was already asked for and some listing is held.
    // Until a first listing has arrived, a call starts another one, and the number taken below
    // makes the newest win.
    if (m_entries && snapshot.get() == m_listedFor) return;
    m_listedFor = snapshot.get();
    const qint64 listing = ++m_listing;
    const QPointer<ProjectInfoView> self(this);
    // The path is worked out in the capture, before the work is handed over, so the work itself
    // uses no member of this view.
    OffThread::then(
        this, [path = folder()] { return ProjectInfoRows::entries(path); },
        [self, listing](QStringList entries) {
            // A newer listing replaces this one.
            if (!self || listing != self->m_listing) return;
            // Stored before the editors are resolved, as that step reads the entries. The rebuild
            // here does not wait for the editors, whose answer brings a rebuild of its own.
            self->m_entries = std::move(entries);
            self->resolveEditors();
            self->rebuild();
        });
}

void ProjectInfoView::resolveEditors()
{
    // Without an opener the text is fixed and set at once; there is no rebuild here because the
    // callers do one right after.
    if (!m_sources.opener) {
        m_opensIn = ProjectInfoRows::opensIn(std::nullopt, std::nullopt, false);
        return;
    }
    // If a second call starts while the first is waiting, the counter goes from 1 to 2, and the
    // first call's answers, still carrying 1, are dropped at either step.
    const qint64 resolving = ++m_resolving;
    const QString path = folder();
    const auto root = m_sources.library.url(m_project.root);
    // Taken now and carried along to the last answer. Entries that have not arrived count as not
    // Apple, which the arrival of the listing corrects by resolving again.
    const bool apple = m_entries && ProjectInfoRows::isApple(*m_entries);
    const QPointer<ProjectInfoView> self(this);
    Opener* opener = m_sources.opener;
    // The front choice decides; no choices at all means no editor, which is worded as the system
    // default.
    const auto first = [](const std::vector<EditorResolver::Choice>& choices) {
        return choices.empty() ? std::nullopt : choices.front().editor;
    };
    // One path in the folder is asked about for Markdown and one for source files. The second
    // question is put inside the first's answer because the text needs both, so the number is
    // checked after each wait.
    OffThread::answered(
        opener->resolve(QUrl::fromLocalFile(path + u"/README.md"_s), root), this,
        [self, resolving, opener, path, root, apple,
         first](std::vector<EditorResolver::Choice> markdown) {
            if (!self || resolving != self->m_resolving) return;
            const std::optional<Editor> markdownEditor = first(markdown);
            OffThread::answered(
                opener->resolve(QUrl::fromLocalFile(path + u"/main.swift"_s), root), self.data(),
                [self, resolving, apple, first,
                 markdownEditor](std::vector<EditorResolver::Choice> source) {
                    if (!self || resolving != self->m_resolving) return;
                    self->m_opensIn =
                        ProjectInfoRows::opensIn(markdownEditor, first(source), apple);
                    self->rebuild();
                });
        });
}

// Gives nothing both before the first snapshot and when the snapshot does not know the project.
std::optional<ProjectInfo> ProjectInfoView::info() const
{
    const auto snapshot = m_sources.library.snapshot();
    return snapshot ? snapshot->project(m_project) : std::nullopt;
}

QStringList ProjectInfoView::linkedTags() const
{
    return ProjectInfoRows::linkedTags(m_sources.library.snapshot().get(), m_project);
}

bool ProjectInfoView::readsChangelog() const
{
    return m_sources.preferences.changelogProjects().contains(m_project);
}

// The preference holds one set for all projects, so it is read, changed for this project and
// written back whole. The row's new wording comes through the change signal.
void ProjectInfoView::setReadsChangelog(bool reads)
{
    QSet<RootPath> projects = m_sources.preferences.changelogProjects();
    if (reads)
        projects.insert(m_project);
    else
        projects.remove(m_project);
    m_sources.preferences.setChangelogProjects(projects);
}

// Choices are keyed by the folder's path, not by the project. The local copy keeps the found entry
// alive until it is returned.
std::optional<Editor> ProjectInfoView::override() const
{
    const auto editors = m_sources.preferences.projectEditors();
    const auto found = editors.constFind(folder());
    if (found == editors.cend()) return std::nullopt;
    return *found;
}

// None removes the entry, which is how the menu's "Automatic" works.
void ProjectInfoView::setOverride(const std::optional<Editor>& editor)
{
    auto editors = m_sources.preferences.projectEditors();
    if (editor)
        editors.insert(folder(), *editor);
    else
        editors.remove(folder());
    m_sources.preferences.setProjectEditors(editors);
}

void ProjectInfoView::flipOwnership()
{
    const auto shown = info();
    if (!shown) return;
    auto ownership = m_sources.preferences.ownership();
    // An override is stored only against what was detected, and the next flip removes it. A
    // project detected as yours first gets false stored; flipping again deletes that and detection
    // decides once more.
    if (shown->ownership.overridden)
        ownership.remove(m_project);
    else
        ownership.insert(m_project, !shown->ownership.isYours);
    m_sources.preferences.setOwnership(ownership);
}

// The caller owns the menu, and the action group goes with it as its child. The menu may outlive
// this view, so its actions hold a guarded pointer and do nothing once the view is gone.
std::unique_ptr<QMenu> ProjectInfoView::editorMenu() const
{
    auto menu = std::make_unique<QMenu>();
    menu->addSection(u"Opens in"_s);
    auto* group = new QActionGroup(menu.get());
    const std::optional<Editor> chosen = override();
    const QPointer<ProjectInfoView> self(const_cast<ProjectInfoView*>(this));
    const auto add = [&](const QString& title, std::optional<Editor> editor) {
        QAction* action = menu->addAction(title);
        action->setCheckable(true);
        // With no override this checks "Automatic". If the chosen editor is not among those found
        // installed, it has no entry and nothing is checked.
        action->setChecked(chosen == editor);
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, [self, editor] {
            if (self) self->setOverride(editor);
        });
    };
    add(u"Automatic"_s, std::nullopt);
    menu->addSeparator();
    for (Editor editor : allCases<Editor>())
        if (m_installed.contains(editor)) add(name(editor), editor);
    return menu;
}

void ProjectInfoView::addRow(const QString& title, QWidget* value, const QString& valueText,
                             const std::optional<QString>& context)
{
    QWidget* holder = m_grid->parentWidget();
    // Taking the grid's row count as the index puts each row below the earlier ones, so the order
    // of the calls is the order on screen.
    const int row = m_grid->rowCount();
    QLabel* name = label(title, Palette::Name::faint, 11, holder, false);
    m_grid->addWidget(name, row, 0, Qt::AlignLeft | Qt::AlignTop);
    auto* cell = new QWidget(holder);
    auto* stack = new QVBoxLayout(cell);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(Metrics::scaled(2, 13));
    // The value moves into the cell here, so callers can create it with the grid's holder as its
    // parent.
    value->setParent(cell);
    stack->addWidget(value, 0, Qt::AlignLeft);
    if (context) stack->addWidget(label(*context, Palette::Name::faint, 11, cell));
    m_grid->addWidget(cell, row, 1, Qt::AlignTop);
    // The texts are kept beside the widgets, and must describe the same row as the widgets just
    // added.
    m_rows.push_back({title, valueText, context});
}

void ProjectInfoView::rebuild()
{
    QWidget* holder = m_grid->parentWidget();
    // Taking an item out passes its ownership to this loop, but the item does not own its widget,
    // so both are disposed of. The widget is hidden now and deleted later because a rebuild can be
    // started by a click on one of these very widgets, whose signal is still being delivered.
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_rows.clear();
    const auto snapshot = m_sources.library.snapshot();
    const std::optional<ProjectInfo> shown = info();
    const QString path = folder();
    // Before the first listing this is empty, so the changelog row is left out and the detected
    // row rests on the record alone.
    const QStringList entries = m_entries.value_or(QStringList());

    // Folder.
    const QString written = homeWritten(path);
    // The click works with its own copies of the callback and the path, and does nothing when no
    // callback was given.
    auto* link = new PathLink(
        written, PlatformWording::showInFolder(), true,
        [reveal = m_sources.reveal, path] {
            if (reveal) reveal(QUrl::fromLocalFile(path));
        },
        holder);
    link->setObjectName(u"folderLink"_s);
    addRow(u"Folder"_s, link, written, std::nullopt);

    // Earlier names.
    if (shown && !shown->project.earlierNames.isEmpty()) {
        auto* names = new QWidget(holder);
        auto* wrap = new WrappingRow(Metrics::scaled(4, 13), names);
        Library* library = &m_sources.library;
        for (const QString& earlier : shown->project.earlierNames) {
            auto* chip = new NameChip(names);
            chip->setMinimumHeight(Metrics::scaled(20, 13));
            auto* line = new QHBoxLayout(chip);
            line->setContentsMargins(Metrics::scaled(6, 13), 0, Metrics::scaled(2, 13), 0);
            line->setSpacing(Metrics::scaled(2, 13));
            line->addWidget(label(earlier, Palette::Name::text, 11, chip, false));
            auto* forget = new ForgetButton(chip);
            forget->setObjectName(u"forget:"_s + earlier);
            forget->setAccessibleName(u"Forget "_s + earlier);
            forget->setToolTip(u"Forget "_s + earlier +
                               u": its tag stops linking here. ⌘Z brings it back."_s);
            // The click carries a guarded library pointer and copies of the project and the name,
            // so it does not depend on this view or on the loop's variables.
            const QPointer<Library> guarded(library);
            const RootPath project = m_project;
            connect(forget, &QAbstractButton::clicked, chip, [guarded, project, earlier] {
                if (guarded) guarded->forgetProjectName(project, earlier);
            });
            line->addWidget(forget);
            wrap->addWidget(chip);
        }
        addRow(u"Earlier names"_s, names, shown->project.earlierNames.join(u", "_s),
               u"Tags and copies with these names still find it, as they do with its folder's "
               u"name."_s);
    }

    // Detected.
    const ProjectInfoRows::Detected found = ProjectInfoRows::detected(shown, entries);
    // The two lists run in step, so in English a git repo with a package.json reads "Git repo and
    // Node package", with "from .git/ and package.json" under it.
    if (!found.found.isEmpty()) {
        const QString text = ProjectInfoRows::listed(found.found, true);
        addRow(u"Detected"_s, label(text, Palette::Name::text, 12, holder), text,
               u"from "_s + ProjectInfoRows::listed(found.from, false));
    }

    // Project.
    if (shown && shown->project.isPromoted()) {
        // A promotion that can be stopped gets a button; otherwise the row is plain text, and its
        // context gives the reason there is none.
        if (shown->canStopPromotion) {
            auto* stop = sageButton(u"Stop Treating as Project"_s,
                                    u"Go back to what was detected"_s, holder);
            stop->setObjectName(u"stopPromotion"_s);
            const QPointer<Library> guarded(&m_sources.library);
            connect(stop, &QAbstractButton::clicked, this, [guarded, project = m_project] {
                if (guarded) guarded->promote(project, false);
            });
            addRow(u"Project"_s, stop, stop->text(),
                   u"You marked it. Stopping returns it to what was detected."_s);
        } else {
            addRow(u"Project"_s, label(u"Marked as a project"_s, Palette::Name::text, 12, holder),
                   u"Marked as a project"_s,
                   shown->promotedInConfig ? u"Marked in its folder's .quorlen.toml (promote)."_s
                                           : u"Its folder isn't available right now."_s);
        }
    }

    // Whose.
    if (shown && shown->parent) {
        const bool yours = shown->ownership.isYours;
        auto* flip = sageButton(yours ? u"Treat as Someone Else's"_s : u"Treat as Yours"_s,
                                yours ? u"Mark it someone else's: no health checks"_s
                                      : u"Mark it yours: health checks apply"_s,
                                holder);
        flip->setObjectName(u"ownershipButton"_s);
        connect(flip, &QAbstractButton::clicked, this, &ProjectInfoView::flipOwnership);
        // The parent may be missing from the snapshot even though its key is known; the sentence
        // then says "its parent".
        const std::optional<ProjectInfo> parent =
            snapshot ? snapshot->project(*shown->parent) : std::nullopt;
        addRow(u"Whose"_s, flip, flip->text(), ProjectInfoRows::whose(*shown, parent));
    }

    // Opens in.
    const QString opens = m_opensIn.value_or(u"System default"_s);
    auto* editors = new QuietButton(opens, holder);
    editors->setObjectName(u"opensInMenu"_s);
    editors->setFont(Typeface::sized(12));
    editors->setToolTip(u"Choose the editor this project opens in"_s);
    editors->setAccessibleRole(QAccessible::ButtonMenu);
    editors->setActsOnPress(true);
    // The menu is made at the click, so it holds the editors found installed by then and the
    // choice in force. It opens at the button's lower left corner.
    connect(editors, &QAbstractButton::clicked, this, [this, editors] {
        PopupMenu::show(editorMenu(), editors->mapToGlobal(QPoint(0, editors->height())));
    });
    addRow(u"Opens in"_s, editors, opens,
           ProjectInfoRows::opensInContext(m_sources.preferences.projectEditors().contains(path)));

    // Changelog.
    if (const auto changelog = ProjectInfoRows::changelog(entries)) {
        const QString title = u"Read "_s + *changelog + u" for tasks"_s;
        auto* toggle = new QCheckBox(title, holder);
        toggle->setObjectName(u"changelogToggle"_s);
        toggle->setFont(Typeface::sized(12));
        // Set before the signal is connected; the other way round, drawing a checked box would
        // itself write the preference.
        toggle->setChecked(readsChangelog());
        connect(toggle, &QCheckBox::toggled, this, &ProjectInfoView::setReadsChangelog);
        addRow(u"Changelog"_s, toggle, title,
               readsChangelog() ? u"Its tagged lines show as tasks."_s
                                : u"Not read for tasks: changelogs mention tags in passing."_s);
    }

    // Tags.
    const QStringList tags = linkedTags();
    // No linked tag means no row. Two tags "a" and "b" give the row the text "#a #b" and the
    // wording "these"; a single one gets "it".
    if (!tags.isEmpty()) {
        auto* chips = new QWidget(holder);
        auto* line = new QHBoxLayout(chips);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(Metrics::scaled(6, 13));
        QStringList shownTags;
        for (const QString& tag : tags) {
            auto* chip = new TagLinkChip(tag, m_project, m_sources.library, chips);
            chip->setObjectName(u"tagChip:"_s + tag);
            line->addWidget(chip);
            shownTags << u'#' + tag;
        }
        addRow(u"Tags"_s, chips, shownTags.join(u' '),
               u"Items tagged with "_s + (tags.size() == 1 ? u"it"_s : u"these"_s) +
                   u" anywhere show up here. Click one to unlink or redirect it."_s);
    }
}

}  // namespace quorlen
