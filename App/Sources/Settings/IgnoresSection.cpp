/*
 * Edits the ignore list of one root. change() hands an edit to Library::editIgnores() and redraws
 * at once; while the library holds that edit as pending, shown() lays it over the stored list, so
 * the rows need not wait for the write. Library signals lead to follow(), which calls rebuild()
 * when something visible differs. rebuild() discards the rows and makes them again from
 * m_selection, m_editing, m_newPattern and m_refusal, so handlers set those members first and call
 * it afterwards.
 */
#include "Settings/IgnoresSection.h"

#include "Ignore/IgnoreRules.h"
#include "Model/OffThread.h"
#include "Panel/ChromeLook.h"
#include "Rows/RefusalText.h"
#include "Settings/CappedList.h"
#include "Settings/DisplayPath.h"
#include "Settings/FolderSectionHead.h"
#include "Settings/GroupExplanation.h"
#include "Settings/GroupOutlines.h"
#include "Settings/PlusMinus.h"
#include "Settings/SettingsType.h"
#include "Settings/SurfaceRows.h"
#include "Settings/Updating.h"
#include "Snapshot/IndexSnapshot.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Set on the pattern rows; eventFilter() uses it both to recognise such a row and to learn which
// pattern it carries.
const char* patternProperty = "pattern";

void tint(QWidget& widget, Palette::Name colour)
{
    QPalette colours = widget.palette();
    colours.setColor(QPalette::WindowText, chromeColor(widget, colour));
    colours.setColor(QPalette::ButtonText, chromeColor(widget, colour));
    widget.setPalette(colours);
}

// Strips spaces and tabs from both ends and leaves other white space alone: a tab, "build/" and a
// space give "build/". Blank text comes back empty, which the commit methods treat as nothing
// entered.
QString trimmedSpaces(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && (text[from] == u' ' || text[from] == u'\t')) ++from;
    while (to > from && (text[to - 1] == u' ' || text[to - 1] == u'\t')) --to;
    return text.mid(from, to - from);
}

QString rootName(const RootInfo& info)
{
    if (info.givenName) return *info.givenName;
    // cleanPath() drops a trailing slash, after which fileName() would find nothing: "/home/code/"
    // gives "code".
    return QFileInfo(QDir::cleanPath(info.url.toLocalFile())).fileName();
}

}  // namespace

QStringList IgnoresSection::shown(const RootInfo& info,
                                  const std::optional<Library::IgnoreEdit>& pending)
{
    return pending ? pending->applied(info.ignores) : info.ignores;
}

// A submodule is offered unless it is already a project of this root or its entry stands in
// `shown`. Callers pass the list with the pending edit applied, so an offer goes as soon as the
// edit that ignores it is pending. Without a snapshot no projects are known and the list alone
// decides.
QStringList IgnoresSection::offered(const RootInfo& info, const Library::Snapshot& full,
                                    const QStringList& shown)
{
    QSet<QString> projects;
    if (full)
        for (const ProjectInfo& project : full->projects())
            if (project.ref.root == info.id) projects.insert(project.ref.path);
    QStringList result;
    for (const QString& path : info.submodules)
        if (!projects.contains(path) && !shown.contains(IgnoreRules::entry(path))) result << path;
    return result;
}

IgnoresSection::Chosen IgnoresSection::chosen(const QUrl& folder, const QList<QUrl>& picked)
{
    // Compared as given, cleaned: a link inside the folder names a place inside it.
    const QString base = QDir::cleanPath(folder.toLocalFile()) + u'/';
    Chosen result;
    for (const QUrl& url : picked) {
        const QString path = QDir::cleanPath(url.toLocalFile());
        // The base ends in a slash, so for a folder "/code/app" neither the sibling "/code/app2"
        // nor the folder itself passes, while "/code/app/docs" passes on "docs".
        if (path.startsWith(base) && path.size() > base.size())
            result.patterns << IgnoreRules::entry(path.mid(base.size()));
    }
    // Each accepted folder adds exactly one pattern, so a shorter list means something was
    // refused: three picked with two inside give two patterns and this message.
    if (result.patterns.size() < picked.size())
        result.refusal =
            u"Only folders inside "_s + DisplayPath::of(folder) + u" can be ignored here."_s;
    return result;
}

IgnoresSection::IgnoresSection(const Library::Root& root, Library& library,
                               FolderChooser::Ask choose, QWidget* parent)
    : QWidget(parent), m_root(root), m_library(library), m_choose(std::move(choose))
{
    setObjectName(u"ignoresSection"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(SettingsType::settings(6)));

    // The heading and the footer line up with the rows inside the surface.
    const int inset = int(GroupOutlines::margin);
    const FolderSectionHead head =
        FolderSectionHead::add(*column, u"Ignored paths"_s, QString(), this);
    m_updating = head.updating;
    m_explain = head.explanation;
    m_explain->setObjectName(u"ignoresExplanation"_s);

    m_surface = new SurfaceRows(this);
    m_surface->setObjectName(u"ignoresSurface"_s);
    column->addWidget(m_surface);

    auto* footer = new QVBoxLayout;
    footer->setContentsMargins(inset, 0, inset, 0);
    footer->setSpacing(8);
    // The plus opens its menu on press, so its click has nothing more to do.
    m_plusMinus = new PlusMinus([] {},
                                [this] {
                                    if (m_selection) change({}, {*m_selection});
                                });
    m_add = m_plusMinus->addButton();
    m_add->setObjectName(u"addIgnore"_s);
    m_add->setPopupMode(QToolButton::InstantPopup);
    m_add->setStyleSheet(u"QToolButton::menu-indicator { image: none; width: 0; }"_s);
    auto* menu = new QMenu(m_add);
    menu->setObjectName(u"addIgnoreMenu"_s);
    menu->addAction(u"Choose Folder\u2026"_s, this, &IgnoresSection::chooseFolders);
    menu->addAction(u"Add Pattern"_s, this, &IgnoresSection::addPattern);
    m_add->setMenu(menu);
    // Lets the Tab key reach the button as well as a click.
    m_add->setFocusPolicy(Qt::StrongFocus);
    m_remove = m_plusMinus->removeButton();
    m_remove->setObjectName(u"removeIgnore"_s);
    m_remove->setFocusPolicy(Qt::StrongFocus);
    footer->addWidget(m_plusMinus);
    m_refusalLine = new QLabel(this);
    m_refusalLine->setObjectName(u"ignoresRefusal"_s);
    m_refusalLine->setWordWrap(true);
    QFont small = m_refusalLine->font();
    small.setPointSizeF(SettingsType::settings(12));
    m_refusalLine->setFont(small);
    tint(*m_refusalLine, Palette::Name::terracotta);
    footer->addWidget(m_refusalLine);
    m_offers = new QVBoxLayout;
    m_offers->setSpacing(4);
    footer->addLayout(m_offers);
    column->addLayout(footer);

    connect(&m_library, &Library::ignoreEditsChanged, this, &IgnoresSection::follow);
    connect(&m_library, &Library::fullChanged, this, &IgnoresSection::follow);
    // Needs the widgets made above: it writes to the updating mark, the explanation, the surface,
    // the remove button, the refusal line and the offers.
    rebuild();
}

void IgnoresSection::setRoot(const Library::Root& root)
{
    if (root == m_root) return;
    m_root = root;
    // Called here as well because hasConfig can change while the lists stay equal, in which case
    // follow() returns without a rebuild and the sentence would stay outdated.
    explain();
    follow();
}

void IgnoresSection::explain()
{
    m_explain->setText(
        u"Folders and files Quorlen never reads, or anything inside them."_s +
        (m_root.info.hasConfig ? QString() : u" Adding a path creates its .quorlen.toml."_s));
}

std::optional<Library::IgnoreEdit> IgnoresSection::pending() const
{
    const auto& edits = m_library.ignoreEdits();
    const auto found = edits.constFind(m_root.info.id);
    // Edits are kept by root id; no entry for this root means that no change is waiting.
    if (found == edits.constEnd()) return std::nullopt;
    return *found;
}

void IgnoresSection::follow()
{
    // Built again only when what it shows changes, so a pattern being typed keeps its field.
    const auto edit = pending();
    const QStringList patterns = shown(m_root.info, edit);
    // isHidden() reads the mark's own flag. isVisible() would also be false while the pane is off
    // screen, and a pending edit would then cause a rebuild on each signal.
    if (edit.has_value() == !m_updating->isHidden() && patterns == m_shown &&
        offered(m_root.info, m_library.full(), patterns) == m_offered)
        return;
    rebuild();
}

// Makes the rows, the refusal line and the submodule offers again from the current members,
// carrying the text and focus of an open field over to its replacement. Handlers that want a field
// without the old text set m_field to null before calling this.
void IgnoresSection::rebuild()
{
    const std::optional<Library::IgnoreEdit> edit = pending();
    m_shown = shown(m_root.info, edit);
    m_offered = offered(m_root.info, m_library.full(), m_shown);
    m_updating->setVisible(edit.has_value());
    explain();
    // An edit written meanwhile may have taken the edited pattern away.
    if (m_editing && !m_shown.contains(*m_editing)) m_editing.reset();

    // Has to be read before the old content is discarded, since the field is part of it.
    const bool typing = m_field && m_field->hasFocus();
    const QString typed = m_field ? m_field->text() : QString();
    m_field = nullptr;
    if (m_content) {
        // A rebuild can start inside a signal of the old content, such as Return pressed in the
        // field. Hiding it now and deleting it later keeps the sender alive until its handler has
        // returned.
        m_content->hide();
        m_content->deleteLater();
        m_content = nullptr;
    }
    if (m_shown.isEmpty() && !m_newPattern) {
        auto* empty = new QLabel(u"Nothing ignored here yet."_s, this);
        empty->setObjectName(u"ignoresEmpty"_s);
        tint(*empty, Palette::Name::dim);
        m_content = empty;
    } else {
        auto* list = new CappedList(int(SettingsType::settings(180)), this);
        list->setObjectName(u"ignoresList"_s);
        // The pattern being edited appears as a field in its own place, while a new pattern gets
        // its field after the last row.
        for (const QString& pattern : m_shown)
            list->addRow(m_editing == pattern ? makeField(pattern) : patternRow(pattern));
        if (m_newPattern) list->addRow(makeField(u"build/ or *.bak"_s));
        m_content = list;
    }
    m_surface->addRow(m_content);
    m_content->show();
    if (m_field) {
        // Text carried over from the old field wins; when there is none, the field of an existing
        // pattern starts from that pattern.
        m_field->setText(typed.isEmpty() && m_editing ? *m_editing : typed);
        if (typing) m_field->setFocus(Qt::OtherFocusReason);
    }

    m_remove->setEnabled(m_selection.has_value());
    m_refusalLine->setText(m_refusal.value_or(QString()));
    m_refusalLine->setVisible(m_refusal.has_value());
    // takeAt() hands over the layout item but not the widget in it, so both need freeing. The
    // widget goes later because its Ignore button may be what started this rebuild.
    while (QLayoutItem* item = m_offers->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (const QString& path : m_offered) {
        QWidget* row = submoduleRow(path);
        m_offers->addWidget(row);
        row->show();
    }
}

QWidget* IgnoresSection::patternRow(const QString& pattern)
{
    auto* row = new QLabel(pattern);
    row->setObjectName(u"ignorePattern"_s);
    row->setProperty(patternProperty, pattern);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(SettingsType::settings(13));
    row->setFont(mono);
    row->setTextFormat(Qt::PlainText);
    row->setAccessibleName(pattern);
    row->setFocusPolicy(Qt::StrongFocus);
    row->setContentsMargins(6, 3, 6, 3);
    row->setAutoFillBackground(true);
    // A label paints its Window colour just when it fills its background, so the selected row
    // keeps the fill for the highlight and the other rows switch it off to let the surface show
    // through.
    if (m_selection == pattern) {
        QPalette colours = row->palette();
        colours.setColor(QPalette::Window, colours.color(QPalette::Highlight));
        colours.setColor(QPalette::WindowText, colours.color(QPalette::HighlightedText));
        row->setPalette(colours);
    } else {
        row->setAutoFillBackground(false);
    }
    // A plain label has no click or key signals; the filter supplies selecting and editing.
    row->installEventFilter(this);
    return row;
}

bool IgnoresSection::eventFilter(QObject* watched, QEvent* event)
{
    const QVariant pattern = watched->property(patternProperty);
    // An object without the property is no pattern row, so its events take the normal path.
    if (!pattern.isValid()) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                const QString text = pattern.toString();
                // Queued because select() rebuilds the list and so discards the row this event is
                // still being delivered to. The pattern is copied out first, as the row may be
                // gone when the call runs.
                QMetaObject::invokeMethod(
                    this, [this, text] { select(text); }, Qt::QueuedConnection);
                return true;
            }
            break;
        case QEvent::MouseButtonDblClick: {
            const QString text = pattern.toString();
            QMetaObject::invokeMethod(
                this, [this, text] { startEditing(text); }, Qt::QueuedConnection);
            return true;
        }
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            const QString text = pattern.toString();
            // Keyboard counterparts of the mouse: Space selects like a click, and Return or Enter
            // opens the field like a double-click.
            if (key == Qt::Key_Space) {
                QMetaObject::invokeMethod(
                    this, [this, text] { select(text); }, Qt::QueuedConnection);
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                QMetaObject::invokeMethod(
                    this, [this, text] { startEditing(text); }, Qt::QueuedConnection);
                return true;
            }
            break;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* IgnoresSection::submoduleRow(const QString& path)
{
    auto* row = new QWidget(this);
    row->setObjectName(u"submoduleOffer"_s);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* text = new QLabel(path + u"/ is a submodule, from .gitmodules."_s, row);
    // With its width hint ignored, a long path is cut off instead of forcing the pane wider.
    text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    tint(*text, Palette::Name::sage);
    line->addWidget(text, 1);
    auto* button = new QPushButton(u"Ignore"_s, row);
    button->setObjectName(u"ignoreSubmodule"_s);
    button->setToolTip(u"Ignore this submodule"_s);
    button->setAccessibleName(u"Ignore "_s + path);
    connect(button, &QPushButton::clicked, this,
            [this, path] { change({IgnoreRules::entry(path)}, {}); });
    line->addWidget(button);
    return row;
}

QLineEdit* IgnoresSection::makeField(const QString& prompt)
{
    auto* field = new QLineEdit;
    field->setObjectName(u"ignorePatternField"_s);
    field->setPlaceholderText(prompt);
    field->setAccessibleName(u"Ignore pattern"_s);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(SettingsType::settings(13));
    field->setFont(mono);
    // Whether Return replaces a pattern or adds one is settled when the field is made; the
    // captured copy keeps that choice even if m_editing changes afterwards.
    const std::optional<QString> editing = m_editing;
    connect(field, &QLineEdit::returnPressed, this, [this, editing] {
        if (editing)
            commitEdit(*editing);
        else
            commitNew();
    });
    auto* self = this;
    // Watches the field for Escape. It is a child of the field and is deleted along with it.
    struct Escape : QObject {
        IgnoresSection* section;
        explicit Escape(IgnoresSection* owner, QObject* parent) : QObject(parent), section(owner) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Returning false lets other keys and events through to the field unchanged.
            if (event->type() != QEvent::KeyPress ||
                static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
                return false;
            // Queued so that the field is not torn down while it is still handling this key.
            QMetaObject::invokeMethod(
                section, [s = section] { s->closeField(); }, Qt::QueuedConnection);
            return true;
        }
    };
    field->installEventFilter(new Escape(self, field));
    m_field = field;
    return field;
}

void IgnoresSection::closeField()
{
    m_editing.reset();
    m_newPattern = false;
    // Letting go of the field before the rebuild drops the unfinished text; otherwise it would be
    // carried over.
    m_field = nullptr;
    rebuild();
}

void IgnoresSection::addPattern()
{
    m_editing.reset();
    m_newPattern = true;
    // Without this, text left from an unfinished edit would move into the new field.
    if (m_field) m_field->clear();
    m_field = nullptr;
    rebuild();
    // rebuild() restores focus just for a field that had it before, so a newly opened one is given
    // it here.
    if (m_field) m_field->setFocus(Qt::OtherFocusReason);
}

void IgnoresSection::startEditing(const QString& pattern)
{
    // Adding and editing exclude each other: this clears the one and addPattern() clears the
    // other, so at most one field is open.
    m_newPattern = false;
    m_selection = pattern;
    m_editing = pattern;
    m_field = nullptr;
    rebuild();
    // This call is queued, so the pattern may have left the list meanwhile. rebuild() then resets
    // m_editing and makes no field.
    if (m_field) {
        m_field->setText(pattern);
        m_field->setFocus(Qt::OtherFocusReason);
    }
}

void IgnoresSection::select(const QString& pattern)
{
    m_selection = pattern;
    rebuild();
    // The rebuild replaced the row that was clicked, so the keyboard focus is handed to the new
    // row with the same pattern.
    for (QLabel* row : findChildren<QLabel*>(u"ignorePattern"_s))
        if (row->property(patternProperty).toString() == pattern && !row->isHidden())
            row->setFocus(Qt::MouseFocusReason);
}

void IgnoresSection::commitNew()
{
    // Read before m_field is cleared below; blank text closes the field without an edit.
    const QString result = trimmedSpaces(m_field ? m_field->text() : QString());
    m_newPattern = false;
    m_field = nullptr;
    if (!result.isEmpty())
        change({result}, {});
    else
        rebuild();
}

void IgnoresSection::commitEdit(const QString& old)
{
    const QString result = trimmedSpaces(m_field ? m_field->text() : QString());
    m_editing.reset();
    m_field = nullptr;
    // A changed pattern is sent as one edit that adds the new text and removes the old: "build/"
    // retyped as "dist/" calls change() with "dist/" to add and "build/" to remove. Emptied or
    // unchanged text cancels; it does not delete the pattern.
    if (!result.isEmpty() && result != old)
        change({result}, {old});
    else
        rebuild();
}

void IgnoresSection::chooseFolders()
{
    if (!m_choose) return;
    // The answer may come after this section has been destroyed; the pointer then reads null and
    // the answer is dropped.
    QPointer<IgnoresSection> self(this);
    const QUrl folder = m_root.info.url;
    m_choose(
        FolderChooser::Request{
            u"Ignore"_s, u"Choose folders inside "_s + DisplayPath::of(folder) + u" to ignore."_s,
            QDir::cleanPath(folder.toLocalFile()), false},
        [self, folder](std::optional<FolderChooser::Answer> answer) {
            // Closing the chooser without an answer leaves the list and a refusal already on show
            // as they are.
            if (!self || !answer) return;
            const Chosen picked = chosen(folder, answer->folders);
            self->m_refusal = picked.refusal;
            // A mixed choice still passes on the folders that lie inside; with none inside, just
            // the refusal is drawn.
            if (!picked.patterns.isEmpty())
                self->change(picked.patterns, {});
            else
                self->rebuild();
        });
}

// Sends additions and removals to the library as one edit. The answer comes back through
// OffThread::answered(), so the rows are drawn twice: at once with what is pending, and again when
// the outcome is known.
void IgnoresSection::change(const QStringList& adding, const QStringList& removing)
{
    QPointer<IgnoresSection> self(this);
    // Copied because setRoot() may replace m_root before the answer arrives, and the message must
    // name the root that was edited.
    const RootInfo info = m_root.info;
    OffThread::answered(
        m_library.editIgnores(m_root, adding, removing), this,
        [self, info, adding, removing](const std::optional<WriteRefusal>& refusal) {
            if (!self) return;
            std::optional<QString> message;
            if (refusal) {
                // Both lookups ignore the id they are given and answer with this root, the one the
                // edit was for.
                const auto text = RefusalText::make(
                    *refusal, [info](const QString&) { return std::optional(rootName(info)); },
                    [info](const QString&) { return std::optional(info.url); });
                if (text && !text->message.isEmpty()) message = text->message;
            }
            // The outcome replaces the earlier message, so an accepted edit clears an old refusal.
            self->m_refusal = message;
            // After an accepted removal the selection must not point at a pattern that is gone: a
            // replacement selects the new text, a plain removal selects nothing. A refused edit or
            // a pure addition leaves the selection alone.
            if (!refusal && !removing.isEmpty())
                self->m_selection = adding.isEmpty() ? std::nullopt : std::optional(adding.first());
            self->rebuild();
        });
    rebuild();
}

}  // namespace quorlen
