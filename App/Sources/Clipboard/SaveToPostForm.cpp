/*
 * Builds the card that saves a copied image into a draft post, and keeps its texts true to the
 * user's input. The fields are made once in the constructor and move from card to card. Edits, the
 * folder post box, a draft picked in the menu and the controller's signals all lead to refresh(),
 * which works out the draft, the suggested name, the card's shape and the plan, in that order.
 * build() replaces the card only when its shape changes. save() works the plan out again and hands
 * it to the controller, which does the write.
 */
#include "Clipboard/SaveToPostForm.h"

#include "Clipboard/OpenThumbnail.h"
#include "Panel/Metrics.h"
#include "Panel/Typeface.h"
#include "Rows/CardField.h"
#include "Rows/EditCard.h"
#include "Rows/GrowingField.h"
#include "Sites/PostImages.h"

#include "Panel/ChromeLook.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Without a slash lastIndexOf() gives -1, so the cut starts at 0 and the whole text comes back:
// "posts/trip.md" gives "trip.md", and so does "trip.md".
QString lastPart(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// The path up to its last slash, without the slash; empty when there is none, so a bare file name
// has no folder.
QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

// The size goes through Typeface::sized(), so the fixed-width text is sized by the same rule as
// the labels around it.
QFont mono(double points)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(Typeface::sized(points).pointSizeF());
    return font;
}

// The file name's box: the line edit on a rounded overlay, ringed in sage while it has the
// keyboard, as the card's own field is.
class NameBox final : public QWidget {
public:
    NameBox(QLineEdit* edit, QWidget* parent) : QWidget(parent), m_edit(edit)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(Metrics::scaled(8), Metrics::scaled(6), Metrics::scaled(8),
                                Metrics::scaled(6));
        edit->setParent(this);
        edit->setFrame(false);
        QPalette colours = edit->palette();
        // A transparent base lets the rounded overlay painted by the box show through the line
        // edit.
        colours.setColor(QPalette::Base, Qt::transparent);
        edit->setPalette(colours);
        // Focus events go to the line edit, not to this box, so the box watches them to know when
        // to repaint its ring.
        edit->installEventFilter(this);
        row->addWidget(edit);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) update();
        // The event is passed on, so the line edit still handles its own focus.
        return QWidget::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent*) override
    {
        const Look look = chromeLook(*this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(shape, Palette::overlay(look));
        if (!m_edit->hasFocus()) return;
        QColor line = Palette::sage(look);
        line.setAlphaF(0.6f);
        painter.setPen(QPen(line, 2));
        // The pen is 2 wide and centred on its path, so an inset of 1 keeps the whole ring inside
        // the box; the radius drops from 6 to 5 to stay parallel with the filled edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
    }

private:
    QLineEdit* m_edit;
};

// The text with a word joiner between each two characters that are not spaces, so that a line
// breaks only at a space.
QString unbroken(const QString& text)
{
    QString joined;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // For "ab c" a joiner goes between a and b, and none beside the space. A low surrogate
        // gets none before it, since that would split one character's pair in two.
        if (i > 0 && !text[i - 1].isSpace() && !text[i].isSpace() && !text[i].isLowSurrogate())
            joined += QChar(0x2060);
        joined += text[i];
    }
    return joined;
}

QLabel* label(const QString& text, QWidget* parent)
{
    auto* made = new QLabel(text, parent);
    made->setFont(Typeface::sized(11));
    made->setForegroundRole(QPalette::PlaceholderText);
    return made;
}

}  // namespace

SaveToPostForm::SaveToPostForm(ClipboardEntry entry, ClipboardController& clipboard,
                               IsFocus isFocus, std::optional<RootPath> scope, QWidget* parent)
    : QWidget(parent),
      m_entry(std::move(entry)),
      m_clipboard(clipboard),
      m_isFocus(std::move(isFocus)),
      m_scope(std::move(scope))
{
    setObjectName(u"saveToPostForm"_s);
    // The callbacks below are held by other objects, so they reach the form through a guarded
    // pointer that turns null once the form is destroyed.
    const QPointer<SaveToPostForm> self(this);

    // Each field stands under its label.
    m_altBox = new QWidget(this);
    auto* altColumn = new QVBoxLayout(m_altBox);
    altColumn->setContentsMargins(0, 0, 0, 0);
    altColumn->setSpacing(3);
    altColumn->addWidget(label(u"Alt text"_s, m_altBox));
    m_alt = new CardField(m_altBox);
    altColumn->addWidget(m_alt);
    GrowingField& alt = m_alt->field();
    alt.setPlaceholderText(u"What the image shows (optional)"_s);
    alt.setLabel(u"Alt text"_s);
    alt.onSubmit = [self](bool) {
        if (self) self->save();
    };
    alt.onCancel = [self] {
        if (self) self->cancel();
    };
    alt.onTextChanged = [self](const QString&) {
        if (self) self->refresh();
    };

    m_extra = new QWidget(this);
    auto* extra = new QVBoxLayout(m_extra);
    extra->setContentsMargins(0, 0, 0, 0);
    extra->setSpacing(3);
    extra->addWidget(label(u"File name"_s, m_extra));
    m_name = new QLineEdit(m_extra);
    m_name->setObjectName(u"fileName"_s);
    m_name->setAccessibleName(u"File name"_s);
    m_name->setPlaceholderText(u"name"_s);
    m_name->setFont(mono(12));
    extra->addWidget(new NameBox(m_name, m_extra));
    // textEdited comes only from the user's typing, not from setText(), so filling in the
    // suggestion within refresh() does not call refresh() again.
    connect(m_name, &QLineEdit::textEdited, this, &SaveToPostForm::refresh);
    connect(m_name, &QLineEdit::returnPressed, this, &SaveToPostForm::save);

    m_folderPost = new QCheckBox(u"Folder post"_s, this);
    m_folderPost->setObjectName(u"folderPost"_s);
    m_folderPost->setAccessibleName(u"Folder post"_s);
    m_folderPost->setFont(Typeface::sized(12, QFont::Medium));
    // Set before the signal is connected: a toggle here would run refresh() and build() before the
    // form has the layout that build() adds the card to.
    m_folderPost->setChecked(m_wantsFolderPost);
    connect(m_folderPost, &QCheckBox::toggled, this, [this](bool on) {
        m_wantsFolderPost = on;
        refresh();
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Metrics::scaled(10));
    // The picture being saved, over the card that says where it goes.
    if (const auto copied = image(); copied && !copied->thumbnail.isNull()) {
        m_thumbnail = new OpenThumbnail(*copied, this);
        column->addWidget(m_thumbnail);
    }
    connect(&m_clipboard, &ClipboardController::imageRulesChanged, this, &SaveToPostForm::refresh);
    connect(&m_clipboard, &ClipboardController::savingChanged, this, &SaveToPostForm::refresh);
    // The first call fills in the name and makes the first card, so it needs the fields and the
    // layout above to exist already.
    refresh();
    alt.setFocusRequest(0);
}

// Asked of the controller at each call and not kept, so a draft that comes or goes shows up at the
// next refresh.
std::vector<ClipboardController::PostChoice> SaveToPostForm::choices() const
{
    return m_clipboard.postChoices(m_scope, m_isFocus);
}

// The user's pick is looked up by its file in the fresh list, and the fresh entry is returned, so
// a changed title is seen. If the picked draft is no longer listed, the first one stands in;
// m_chosen is kept, so the pick counts again should the draft return. An empty list gives nothing.
std::optional<ClipboardController::PostChoice> SaveToPostForm::current() const
{
    const auto listed = choices();
    if (listed.empty()) return std::nullopt;
    if (m_chosen)
        for (const auto& choice : listed)
            if (choice.post.file == m_chosen->post.file) return choice;
    return listed.front();
}

// The picture comes from a copied image itself or from the image that copied files carry; a copy
// with other media or none has nothing to save here.
std::optional<ClipImage> SaveToPostForm::image() const
{
    if (!m_entry.media) return std::nullopt;
    if (const auto* copied = std::get_if<ClipImage>(&*m_entry.media)) return *copied;
    if (const auto* files = std::get_if<ClipFiles>(&*m_entry.media)) return files->image;
    return std::nullopt;
}

// The name depends on the draft, the image and the folder post wish, so a change of draft or of
// the box can move it. It is empty while there is no draft or no image.
QString SaveToPostForm::suggested(
    const std::optional<ClipboardController::PostChoice>& choice) const
{
    const auto copied = image();
    if (!choice || !copied) return QString();
    return m_clipboard.suggestedName(*choice, *copied, m_wantsFolderPost);
}

// Reads the name and alt text straight from their fields, so callers must have put the name in
// place first, as refresh() does.
std::optional<ClipboardController::SavePlan> SaveToPostForm::plan() const
{
    const auto choice = current();
    const auto copied = image();
    if (!choice || !copied) return std::nullopt;
    return m_clipboard.plan(*choice, *copied, m_name->text(), m_alt->field().text(),
                            m_wantsFolderPost);
}

// Words the plan for the card's label (rich) or for note() (plain). In rich text each part taken
// from the plan or the post is escaped, so a "<" in a file name is shown and not read as markup.
QString SaveToPostForm::sentence(const ClipboardController::PostChoice& choice,
                                 const ClipboardController::SavePlan& plan, bool rich) const
{
    const auto value = [rich](const QString& text) {
        return rich ? u"<span style=\"font-family:monospace\">"_s + text.toHtmlEscaped() +
                          u"</span>"_s
                    : text;
    };
    const auto plain = [rich](const QString& text) { return rich ? text.toHtmlEscaped() : text; };
    QString imagePath = plan.image.path;
    const QString site = choice.site->ref.path;
    // The image's path is shown relative to its site: with the site at "/w/blog",
    // "/w/blog/static/a.png" loses 8 characters and reads "static/a.png". Testing with the slash
    // added keeps "/w/blog2/a.png" from matching.
    if (!site.isEmpty() && imagePath.startsWith(site + u'/')) imagePath.remove(0, site.size() + 1);
    // The Markdown is pasted whole, so it reads whole: it breaks only at its own spaces.
    const QString markdown = rich ? value(unbroken(plan.markdown)) : plan.markdown;
    if (plan.folderPost) {
        const QString moved = plan.folderPost->path;
        // Only the new folder and file are named: a path ending in "posts/trip/index.md" reads
        // "trip/index.md".
        const QString folder = lastPart(folderOf(moved)) + u'/' + lastPart(moved);
        return plain(u"Makes "_s) + value(lastPart(choice.post.file.path)) +
               plain(u" a folder post, "_s) + value(folder) + plain(u", saves "_s) +
               value(imagePath) + plain(u" beside it, and copies "_s) + markdown +
               plain(u". Ctrl+Z puts both back."_s);
    }
    QString reason;
    // A post that is already a bundle needs no reason for where its image goes. For a single file,
    // a rule from the settings is named before one learned from the site's posts, and the last
    // wording covers the case with neither.
    if (!PostImages::isBundle(choice.post.file.path)) {
        const auto rule = m_clipboard.imageRule(*choice.site);
        reason = rule.setting   ? u", as Settings › Sites says"_s
                 : rule.learned ? u", where the site's posts keep theirs"_s
                                : u", since this post is a single file"_s;
    }
    return plain(u"Saves "_s) + value(imagePath) + plain(reason) + plain(u", and copies "_s) +
           markdown + plain(u". Ctrl+Z removes the file."_s);
}

QString SaveToPostForm::note() const
{
    const auto choice = current();
    const auto planned = plan();
    return choice && planned ? sentence(*choice, *planned, false) : QString();
}

// Safe to call at any change: it derives everything from the controller and the fields, and
// touches the card only after making sure one exists.
void SaveToPostForm::refresh()
{
    const auto listed = choices();
    const auto choice = current();
    // The name follows the suggestion until the user makes it something else: typing the
    // suggestion itself names nothing.
    // Whether the user made it something else is asked when the suggestion moves on.
    if (!m_named) {
        const QString suggestion = suggested(choice);
        // No shape yet means the first call, when the field is still empty and takes the
        // suggestion as it is.
        if (!m_shape) {
            m_name->setText(suggestion);
        } else if (suggestion != m_suggestion) {
            // Say the last suggestion was "a.png" and the new one is "c.png". A field still
            // reading "a.png" moves on to "c.png"; one reading "b.png" is the user's, so m_named
            // is set, and from then on the name is left alone.
            m_named = m_name->text() != m_suggestion;
            if (!m_named) m_name->setText(suggestion);
        }
        m_suggestion = suggestion;
    }
    Shape shape;
    shape.destination = choice ? choice->post.title : u"No drafts"_s;
    // With a single draft there is nothing to choose, so the card gets no menu.
    shape.chooses = listed.size() >= 2;
    // The box is offered only where it can change something: a Hugo post that is still a single
    // file, on a site whose image rule keeps bundles.
    shape.folderPost = choice && choice->site->system == SiteSystem::hugo &&
                       !PostImages::isBundle(choice->post.file.path) &&
                       m_clipboard.imageRule(*choice->site).bundles;
    if (shape.folderPost) {
        const QString name = lastPart(choice->post.file.path);
        // The post keeps its extension: "trip.md" gives "md", so the tip says it becomes
        // "…/index.md".
        const QString ext = name.mid(name.lastIndexOf(u'.') + 1);
        m_folderPost->setToolTip(u"Make the post a folder of its own first ("_s + name +
                                 u" becomes …/index."_s + ext +
                                 u"), so the image sits beside it"_s);
    }
    // An unset m_shape differs from any shape, so the first call always builds and m_card is set
    // for the lines below. Later, typing that leaves the shape alone changes only the note and the
    // button, not the card.
    if (m_shape != shape) build(shape);
    // Must follow the name's update above, since plan() reads the name from its field.
    const auto planned = plan();
    QLabel* noteLabel = m_card->noteLabel();
    const QString text = choice && planned ? sentence(*choice, *planned, true) : QString();
    noteLabel->setTextFormat(Qt::RichText);
    noteLabel->setText(text);
    noteLabel->setVisible(!text.isEmpty());
    // Nothing can be submitted without a plan, or while this entry is being written; savingChanged
    // brings the form back here when that state changes.
    m_card->setCanSubmit(planned.has_value() && !m_clipboard.writing(m_entry.id));
}

void SaveToPostForm::build(const Shape& shape)
{
    m_shape = shape;
    // Asked before the fields change parent, since moving a widget to another parent takes the
    // keyboard from it.
    const bool hadFocus = m_alt->field().hasFocus();
    // The card owns its field and extras: take them back before the old card goes.
    m_altBox->setParent(this);
    m_extra->setParent(this);
    m_folderPost->setParent(this);
    // Deleting the card deletes its children too, so this must come after the three lines above.
    // On the first call m_card is null and nothing happens.
    delete m_card;
    const QPointer<SaveToPostForm> self(this);
    EditCard::Fields fields;
    fields.action = u"Save to"_s;
    fields.destination = shape.destination;
    if (shape.chooses) {
        fields.choose = [self](QWidget* at) {
            if (self) self->openMenu(at);
        };
        fields.chooseHelp = u"Choose the draft; newest first, the focus leading"_s;
    }
    // Left empty because refresh() writes the note right after build() returns.
    fields.note = QString();
    fields.verb = u"Save to Post"_s;
    fields.verbHelp = u"Save to Post (Return)"_s;
    fields.cancel = [self] {
        if (self) self->cancel();
    };
    fields.submit = [self] {
        if (self) self->save();
    };
    fields.field = m_altBox;
    fields.extra = m_extra;
    // setParent() hides a widget, so the box is shown again explicitly. When it does not apply it
    // is not given to the card, and stays hidden as a child of the form.
    m_folderPost->setVisible(shape.folderPost);
    fields.choice = shape.folderPost ? m_folderPost : nullptr;
    m_card = new EditCard(std::move(fields), this);
    layout()->addWidget(m_card);
    if (hadFocus) m_alt->field().setFocus();
}

void SaveToPostForm::openMenu(QWidget* at)
{
    const auto listed = choices();
    const auto choice = current();
    // Counting distinct sites decides where the site is named: with one site it heads the menu,
    // with two or more it follows each title, as in "Trip · Blog".
    QSet<RootPath> sites;
    for (const auto& each : listed) sites.insert(each.site->ref);
    // One menu is kept at a time; the previous one goes before the next is made.
    delete m_menu;
    m_menu = new QMenu(this);
    m_menu->setObjectName(u"draftMenu"_s);
    // An empty list has no sites and takes the second wording, so front() is read only when there
    // is a draft.
    m_menu->addSection(sites.size() == 1 ? listed.front().site->name + u" drafts"_s : u"Drafts"_s);
    for (const auto& each : listed) {
        const QString title =
            sites.size() >= 2 ? each.post.title + u" · "_s + each.site->name : each.post.title;
        QAction* action = m_menu->addAction(title);
        action->setCheckable(true);
        action->setChecked(choice && choice->post.file == each.post.file);
        // The draft is captured by value: popup() returns at once, so the local list is gone by
        // the time the user picks.
        connect(action, &QAction::triggered, this, [this, each] {
            m_chosen = each;
            refresh();
        });
    }
    m_menu->popup(at->mapToGlobal(QPoint(0, at->height() + 4)));
}

// The draft, image and plan are worked out again here, so what is written follows the fields at
// this moment and not the last note shown. If one of them is missing, nothing happens.
void SaveToPostForm::save()
{
    const auto choice = current();
    const auto copied = image();
    if (!choice || !copied) return;
    const auto planned = plan();
    if (!planned) return;
    m_clipboard.saveToPost(m_entry, *choice, *planned);
}

// The form does not close itself; the controller is told and decides what becomes of it.
void SaveToPostForm::cancel()
{
    m_clipboard.closeSaveToPost();
}

}  // namespace quorlen
