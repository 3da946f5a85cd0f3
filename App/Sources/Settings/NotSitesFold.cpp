/*
 * Shows an editable list of folder names under a header that folds it away, with the list itself
 * kept in the preferences. Edits go through commit or remove into Preferences, and its change
 * signal leads back to rebuild, which draws the count, the rows and the minus button from the
 * stored list. The widget's own state is just whether it is open and which entry is selected. The
 * settings navigation can open it by setting a word, which unfold clears once it has acted on it.
 */
#include "Settings/NotSitesFold.h"

#include "Model/Preferences.h"
#include "Panel/ChromeLook.h"
#include "Settings/CappedList.h"
#include "Settings/PlusMinus.h"
#include "Settings/SelectableRow.h"
#include "Settings/SettingsNav.h"
#include "Settings/SettingsType.h"
#include "Settings/SiteFields.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The word in the navigation that asks for this fold; unfold leaves any other word untouched.
const QString unfoldWord = u"notSites"_s;

QFont monospaced()
{
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(SettingsType::settings(13));
    return mono;
}

// One entry of the list, selected by a click.
class EntryRow final : public SelectableRow {
public:
    EntryRow(const QString& entry, bool selected, std::function<void()> pick)
        : SelectableRow(u"notSitesEntry"_s, selected, std::move(pick))
    {
        setAccessibleName(entry);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(6, 3, 6, 3);
        auto* text = new QLabel(entry, this);
        // Entries are typed text, so markup characters in them must show literally.
        text->setTextFormat(Qt::PlainText);
        text->setFont(monospaced());
        line->addWidget(text, 1);
    }
};

// Escape drops what is typed and hides the field.
class EscapeDrops final : public QObject {
public:
    EscapeDrops(std::function<void()> drop, QObject* parent)
        : QObject(parent), m_drop(std::move(drop))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // Returning true ends the key press here, so Escape does not also reach the field or a
            // dialog that would close on it.
            m_drop();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_drop;
};

}  // namespace

NotSitesFold::NotSitesFold(Preferences& preferences, SettingsNav& nav, QWidget* parent)
    : QWidget(parent), m_preferences(preferences), m_nav(nav)
{
    setObjectName(u"notSitesFold"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* headerLine = new QHBoxLayout;
    headerLine->setSpacing(8);
    m_header = new QToolButton(this);
    m_header->setObjectName(u"notSitesHeader"_s);
    m_header->setAutoRaise(true);
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setArrowType(Qt::RightArrow);
    m_header->setText(u"Never treat as sites"_s);
    m_header->setAccessibleName(u"Never treat as sites"_s);
    m_header->setFocusPolicy(Qt::StrongFocus);
    connect(m_header, &QToolButton::clicked, this, [this] { setOpen(!m_open); });
    headerLine->addWidget(m_header);
    headerLine->addStretch(1);
    m_count = new QLabel(this);
    m_count->setObjectName(u"notSitesCount"_s);
    // This one copy of the palette also serves the note in the body below.
    QPalette dim = m_count->palette();
    dim.setColor(QPalette::WindowText, chromeColor(*this, Palette::Name::dim));
    m_count->setPalette(dim);
    headerLine->addWidget(m_count);
    column->addLayout(headerLine);

    m_body = new QWidget(this);
    m_body->setObjectName(u"notSitesBody"_s);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(int(SettingsType::settings(24)), 0, 0, 0);
    body->setSpacing(8);
    auto* note = new QLabel(
        u"Folders by these names are never sites, like a theme's exampleSite."_s, m_body);
    note->setWordWrap(true);
    QFont small = note->font();
    small.setPointSizeF(SettingsType::settings(12));
    note->setFont(small);
    note->setPalette(dim);
    body->addWidget(note);
    m_list = new CappedList(int(SettingsType::settings(200)), m_body);
    m_list->setObjectName(u"notSitesList"_s);
    body->addWidget(m_list);
    m_field = new QLineEdit(m_body);
    m_field->setObjectName(u"notSitesField"_s);
    m_field->setAccessibleName(u"Folder name or pattern"_s);
    m_field->setPlaceholderText(u"Folder name or pattern"_s);
    m_field->setFont(monospaced());
    m_field->hide();
    connect(m_field, &QLineEdit::returnPressed, this, &NotSitesFold::commit);
    // Installing an event filter does not hand over its ownership, so it is parented to the field
    // and goes when the field does.
    m_field->installEventFilter(new EscapeDrops(
        [this] {
            m_field->clear();
            m_field->hide();
        },
        m_field));
    body->addWidget(m_field);
    m_plusMinus = new PlusMinus([this] { startEntry(); }, [this] { remove(); }, m_body);
    m_plusMinus->addButton()->setObjectName(u"addNotSite"_s);
    m_plusMinus->addButton()->setAccessibleName(u"Add a folder name or pattern"_s);
    m_plusMinus->removeButton()->setObjectName(u"removeNotSite"_s);
    m_plusMinus->removeButton()->setAccessibleName(u"Remove the selected entry"_s);
    body->addWidget(m_plusMinus, 0, Qt::AlignLeft);
    column->addWidget(m_body);

    connect(&m_preferences, &Preferences::notSitesChanged, this, &NotSitesFold::rebuild);
    connect(&m_nav, &SettingsNav::unfoldChanged, this, &NotSitesFold::unfold);
    // The order matters: the fold is filled and closed first, and only then does unfold honour a
    // word set before this widget existed. With the last two calls swapped, the fold would be
    // closed again at once.
    rebuild();
    setOpen(false);
    unfold();
}

void NotSitesFold::unfold()
{
    if (m_nav.unfold() != unfoldWord) return;
    setOpen(true);
    // Clearing the word spends the request. If that announces a change in turn, the test at the
    // top ends the second call.
    m_nav.setUnfold(std::nullopt);
}

void NotSitesFold::setOpen(bool open)
{
    // Kept apart from the body's visibility, which also reads false while a parent widget is
    // hidden.
    m_open = open;
    m_body->setVisible(open);
    m_header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    m_header->setToolTip(open ? u"Hide the folders never treated as sites"_s
                              : u"Show the folders never treated as sites"_s);
    m_header->setAccessibleDescription(open ? u"Shown"_s : u"Hidden"_s);
}

void NotSitesFold::startEntry()
{
    // Pressing plus again in the middle of an entry starts it over with an empty field.
    m_field->clear();
    m_field->show();
    m_field->setFocus(Qt::OtherFocusReason);
}

void NotSitesFold::commit()
{
    // The text is read before the field is cleared, and a field that is not visible counts as
    // having none, so leftover text cannot be added by a stray call.
    const QString typed = m_field->isVisible() ? m_field->text() : QString();
    m_field->clear();
    m_field->hide();
    const QStringList entries = m_preferences.notSites();
    const QStringList added = SiteFields::withEntry(entries, typed);
    // When withEntry hands back an equal list there is nothing new to store, and the preferences
    // are left alone.
    if (added != entries) m_preferences.setNotSites(added);
}

void NotSitesFold::remove()
{
    if (!m_selection) return;
    QStringList entries = m_preferences.notSites();
    // The selection is held as text, not as a position, so all equal entries go together. It is
    // read here before the reset below, which in turn comes before storing, since storing can run
    // rebuild through the change signal.
    entries.removeAll(*m_selection);
    m_selection.reset();
    m_preferences.setNotSites(entries);
    // Run here as well, so the highlight and the minus button follow the reset selection even if
    // storing announced no change.
    rebuild();
}

void NotSitesFold::select(const QString& entry)
{
    // Not checked here: rebuild drops a selection that is not in the stored list.
    m_selection = entry;
    rebuild();
}

void NotSitesFold::rebuild()
{
    const QStringList entries = m_preferences.notSites();
    // Done before the rows and the minus button are drawn, as both depend on the selection.
    if (m_selection && !entries.contains(*m_selection)) m_selection.reset();
    m_count->setText(SiteFields::folderCount(entries.size()));
    m_list->clearRows();
    // The click is queued because select rebuilds the list, replacing the very row whose click is
    // still being handled. The entry is captured by value so that the delayed call does not depend
    // on that row or on this loop.
    for (const QString& entry : entries)
        m_list->addRow(new EntryRow(entry, m_selection == entry, [this, entry] {
            QMetaObject::invokeMethod(
                this, [this, entry] { select(entry); }, Qt::QueuedConnection);
        }));
    m_list->setVisible(!entries.isEmpty());
    m_plusMinus->setCanRemove(m_selection.has_value());
}

}  // namespace quorlen
