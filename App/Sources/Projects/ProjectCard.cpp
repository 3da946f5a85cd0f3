/*
 * Shows one project's card: a header line with its state in brief and, when open, a body with the
 * news, the health rows and the project info. Whether it is open lives in PanelState, not here: a
 * click on the header changes that state, and its signal brings the card back to refreshHeader and
 * refreshBody. A new snapshot remakes the header and the news line but leaves an open body
 * standing. Health and news are read afresh from the library's current snapshot at each refresh.
 * followRequests adds or removes the rename card under the card and takes up a request to show the
 * info.
 */
#include "Projects/ProjectCard.h"

#include "Model/Library.h"
#include "Panel/ChromeLook.h"
#include "Panel/Clickable.h"
#include "Panel/Metrics.h"
#include "Panel/PanelState.h"
#include "Panel/Typeface.h"
#include "Projects/ActivityBars.h"
#include "Projects/FoldChevron.h"
#include "Projects/HealthDot.h"
#include "Projects/HealthFlag.h"
#include "Projects/ProjectInfoFold.h"
#include "Projects/ProjectLooks.h"
#include "Projects/ProjectStatus.h"
#include "Projects/RenameCard.h"
#include "Projects/SinceLine.h"
#include "Snapshot/IndexSnapshot.h"
#include "TaskList/TaskList.h"
#include "TaskRows/CappedText.h"
#include "Tasks/TaskIntents.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The project's health dot: clear without health.
class CardDot final : public QWidget {
public:
    explicit CardDot(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(Metrics::scaled(7, 13), Metrics::scaled(7, 13));
        // The mouse passes through to the header below, so a click on the dot also folds or opens
        // the card.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setTone(std::optional<Palette::Name> tone)
    {
        m_tone = tone;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Without a tone nothing is drawn, but the fixed size stays, so the status text does not
        // shift when health arrives.
        if (!m_tone) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(chromeColor(*this, *m_tone));
        painter.drawEllipse(QRectF(rect()));
    }

private:
    std::optional<Palette::Name> m_tone;
};

class CardHeader final : public Clickable {
public:
    explicit CardHeader(QWidget* parent) : Clickable(parent, Form::view)
    {
        setObjectName(u"projectCardHeader"_s);
        setMinimumHeight(Metrics::scaled(34, 13));
    }
    FoldChevron* chevron = nullptr;

protected:
    void hoverChanged() override
    {
        // The chevron is handed over after the header is built, so it can still be null when
        // hovering changes.
        if (chevron) chevron->setLit(hovering());
    }
};

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

}  // namespace

QString ProjectCard::Line::plain() const
{
    // The spoken form of the line, with the same parts as the coloured one: a lead "Active today"
    // with extras "2 flags" and "1 new" reads "Active today · 2 flags · 1 new".
    if (extras.isEmpty()) return lead;
    return lead + u" · "_s + extras.join(u" · "_s);
}

// Works out the header's words from plain values, so it needs no widget. Missing health is passed
// on as null, and an empty recency text becomes "No activity yet".
ProjectCard::Line ProjectCard::line(const std::optional<ProjectHealth>& health,
                                    const std::optional<ProjectNews>& news,
                                    const FriendlyDate& dates, const QDateTime& now)
{
    const ProjectStatus::Recency recency =
        ProjectStatus::recency(health ? &*health : nullptr, dates, now);
    Line made;
    made.lead = recency.text.isEmpty() ? u"No activity yet"_s : recency.text;
    made.stale = recency.stale;
    qsizetype flags = 0;
    // Flags about recency are not counted, because the lead already tells when the project was
    // last active. With three flags, one of them such, the line says "2 flags".
    for (const HealthFlag& flag : HealthFlag::flags(health, std::nullopt, {}, dates, now))
        if (!flag.isRecency()) ++flags;
    if (flags > 0) made.extras << QString::number(flags) + (flags == 1 ? u" flag"_s : u" flags"_s);
    // Counts of zero are left out, so a project with news but nothing done shows the new tasks
    // alone.
    if (news) {
        if (!news->done.empty()) made.extras << QString::number(news->done.size()) + u" done"_s;
        if (!news->fresh.empty()) made.extras << QString::number(news->fresh.size()) + u" new"_s;
    }
    return made;
}

ProjectCard::ProjectCard(RootPath project, Sources sources, QWidget* parent)
    : QWidget(parent), m_project(std::move(project)), m_sources(std::move(sources))
{
    setObjectName(u"projectCard"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(Metrics::scaled(8, 13));

    // The card proper is a widget of its own, so that the rename card can stand below it, outside
    // the raised shape paintEvent fills.
    m_card = new QWidget(this);
    m_card->setObjectName(u"projectCardBody"_s);
    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    outer->addWidget(m_card);

    auto* header = new CardHeader(m_card);
    m_header = header;
    m_headerLine = new QHBoxLayout(header);
    m_headerLine->setContentsMargins(Metrics::scaled(12, 13), 0, Metrics::scaled(12, 13), 0);
    m_headerLine->setSpacing(Metrics::scaled(8, 13));
    m_chevron = new FoldChevron(10, 1.6, header);
    header->chevron = m_chevron;
    m_headerLine->addWidget(m_chevron, 0, Qt::AlignVCenter);
    m_dot = new CardDot(header);
    m_headerLine->addWidget(m_dot, 0, Qt::AlignVCenter);
    m_status = new QLabel(header);
    m_status->setObjectName(u"projectCardStatus"_s);
    m_status->setTextFormat(Qt::RichText);
    m_status->setFont(Typeface::sized(12));
    m_status->setAttribute(Qt::WA_TransparentForMouseEvents);
    // With the Ignored policy the text's own width asks for nothing: a long status cannot widen
    // the card, and the label takes what the other parts leave over.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_headerLine->addWidget(m_status, 1);
    m_headerLine->addSpacing(Metrics::scaled(8, 13));
    if (m_sources.previewDeck) {
        m_deck = m_sources.previewDeck(header);
        // The deck is optional twice over: there may be no maker, and the maker may return null.
        // Later code tests m_deck for both.
        if (m_deck) m_headerLine->addWidget(m_deck, 0, Qt::AlignVCenter);
    }
    column->addWidget(header);
    if (m_sources.previewNote) {
        if (QWidget* note = m_sources.previewNote(m_card)) {
            if (note->layout())
                note->layout()->setContentsMargins(
                    Metrics::scaled(12, 13), 0, Metrics::scaled(12, 13), Metrics::scaled(10, 13));
            column->addWidget(note);
        }
    }
    // The click changes the shared state and nothing else; the card redraws from the signal below,
    // so a change made elsewhere takes the same path.
    connect(header, &QAbstractButton::clicked, this,
            [this] { m_sources.state.setProjectCardOpen(!m_sources.state.projectCardOpen()); });

    connect(&m_sources.state, &PanelState::projectCardOpenChanged, this, [this] {
        refreshHeader();
        refreshBody();
    });
    connect(&m_sources.health.library, &Library::snapshotChanged, this, [this] {
        refreshHeader();
        refreshSince();
    });
    // The first fill comes after the connections and ends with followRequests, which may open the
    // card through the state; the signal then finds the header's parts in place and builds the
    // body.
    refreshHeader();
    refreshBody();
    followRequests();
}

bool ProjectCard::isOpen() const
{
    return m_sources.state.projectCardOpen();
}

bool ProjectCard::showsBars() const
{
    return m_bars != nullptr;
}

// Gives nothing both without a snapshot and for a project the snapshot holds no health for, so
// callers need not tell the two apart.
std::optional<ProjectHealth> ProjectCard::health() const
{
    const auto snapshot = m_sources.health.library.snapshot();
    if (!snapshot) return std::nullopt;
    const auto found = snapshot->health().constFind(m_project);
    if (found == snapshot->health().cend()) return std::nullopt;
    return *found;
}

std::optional<ProjectNews> ProjectCard::news() const
{
    const auto snapshot = m_sources.health.library.snapshot();
    if (!snapshot) return std::nullopt;
    // What was last looked at is kept under a folder key. Without one the news cannot be told from
    // the old, so none is given.
    const auto folder = ProjectLooks::folderKey(m_sources.health.library, m_project);
    if (!folder) return std::nullopt;
    return m_sources.looks.news(*snapshot, m_project, *folder);
}

// Fills the header again from the current snapshot. It runs when the card opens or folds, on a new
// snapshot and after news is hidden, so it must be fit to run repeatedly.
void ProjectCard::refreshHeader()
{
    const bool open = isOpen();
    const auto shownHealth = health();
    m_line = line(shownHealth, news(), dates(), m_sources.health.clock.now());
    m_chevron->setOpen(open);
    // The cast holds because the constructor makes m_dot as a CardDot and it is not replaced here.
    static_cast<CardDot*>(m_dot)->setTone(
        shownHealth ? std::optional(HealthDot::tone(TaskList::tone(*shownHealth))) : std::nullopt);
    // The label shows rich text, so the words are escaped before they go in. Both values are
    // filled in by one arg call, so a "%1" within the lead is kept as text and not replaced by the
    // next value.
    const QString lead = u"<span style=\"color:%1\">%2</span>"_s.arg(
        chromeColor(*this, m_line.stale ? Palette::Name::amber : Palette::Name::text).name(),
        escaped(m_line.lead));
    QString html = lead;
    if (!m_line.extras.isEmpty())
        html += u" <span style=\"color:%1\">·</span> <span style=\"color:%2\">%3</span>"_s.arg(
            chromeColor(*this, Palette::Name::faint).name(),
            chromeColor(*this, Palette::Name::amber).name(), escaped(m_line.extras.join(u" · "_s)));
    m_status->setText(html);
    // Assistive technology gets the plain line, free of the markup in the label.
    m_header->setAccessibleName(m_line.plain());
    m_header->setToolTip(open ? u"Fold this project's card"_s
                              : u"Show this project's health and info"_s);
    m_header->setAccessibleDescription(open ? u"Shown"_s : u"Folded"_s);

    // The bars are made again from each snapshot's span.
    if (m_bars) {
        // The old bars leave the layout before new ones are placed, so the index of the deck is
        // counted without them, and the pointer is cleared in case the new span has no slots.
        m_headerLine->removeWidget(m_bars);
        m_bars->hide();
        m_bars->deleteLater();
        m_bars = nullptr;
    }
    if (shownHealth && !shownHealth->span.slotList.empty()) {
        m_bars = new ActivityBars(shownHealth->span, false, false, m_header);
        m_bars->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The bars stand before the play button, which ends the line.
        m_headerLine->insertWidget(m_deck ? m_headerLine->indexOf(m_deck) : -1, m_bars, 0,
                                   Qt::AlignVCenter);
    }
}

// Replaces the line of news in an open body. The slot exists only while the body does, so a folded
// card returns at once.
void ProjectCard::refreshSince()
{
    if (!m_sinceSlot) return;
    if (m_since) {
        m_since->hide();
        // Deletion waits for the event loop because this can run from the line's own hide intent,
        // by way of hideNews; deleting it directly would destroy the object whose call is still
        // running.
        m_since->deleteLater();
        m_since = nullptr;
    }
    const auto shown = news();
    if (!shown) return;
    // The hide intent is stored in another object, so it holds the card by a guarded pointer and
    // does nothing once the card is gone.
    const QPointer<ProjectCard> self(this);
    SinceLine::Intents intents;
    // Only this pointer is captured, not the card, so the task intents must outlive the line.
    TaskIntents* tasks = &m_sources.health.intents;
    intents.open = [tasks](const IndexedItem& item, qsizetype line) {
        tasks->open(RootPath{item.root, item.item.path}, line, item.item.anchor);
    };
    intents.hide = [self] {
        if (self) self->hideNews();
    };
    m_since =
        new SinceLine(*shown, dates(), m_sources.health.clock.now(), std::move(intents), m_body);
    m_sinceSlot->addWidget(m_since);
}

// Marks the project's news as looked at now, then draws the header and the news line again, since
// both show counts taken from news().
void ProjectCard::hideNews()
{
    const auto folder = ProjectLooks::folderKey(m_sources.health.library, m_project);
    // The news is read before the look is recorded, because its flagged part is handed over with
    // the look. Without a folder key or news nothing is recorded.
    if (const auto shown = news(); folder && shown)
        m_sources.looks.look(*folder, shown->flagged, m_sources.health.clock.now());
    ++m_reviews;
    refreshHeader();
    refreshSince();
}

// Brings the body in line with the open state: folding discards it, opening builds it, and an open
// card that already has one keeps it.
void ProjectCard::refreshBody()
{
    const bool open = isOpen();
    if (!open && m_body) {
        m_body->hide();
        m_body->deleteLater();
        m_body = nullptr;
        // The slot, the news line, the health rows and the info fold belong to the body and go
        // with it. Their pointers are cleared together, or refreshSince would add a line to a
        // layout about to be deleted.
        m_sinceSlot = nullptr;
        m_since = nullptr;
        m_health = nullptr;
        m_fold = nullptr;
    }
    // Past this point the card is open and has no body. Without the second test, another open
    // signal would stack a second body under the first.
    if (!open || m_body) return;
    m_body = new QWidget(m_card);
    m_body->setObjectName(u"projectCardOpenPart"_s);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* rule = new QWidget(m_body);
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    QPalette ruled = rule->palette();
    ruled.setColor(QPalette::Window, chromeColor(*this, Palette::Name::edge));
    rule->setPalette(ruled);
    column->addWidget(rule);

    auto* content = new QWidget();
    auto* inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    // The news has a slot of its own above the rows, so refreshSince can replace it without
    // disturbing the health rows or the fold. It has no top or bottom margin, so it adds no inset
    // when empty.
    m_sinceSlot = new QVBoxLayout();
    m_sinceSlot->setContentsMargins(Metrics::scaled(12, 13), 0, Metrics::scaled(12, 13), 0);
    inner->addLayout(m_sinceSlot);
    auto* rows = new QVBoxLayout();
    const int inset = Metrics::scaled(12, 13);
    rows->setContentsMargins(inset, inset, inset, inset);
    rows->setSpacing(Metrics::scaled(6, 13));
    m_health = new HealthRows(m_project, m_sources.health, true, content);
    rows->addWidget(m_health);
    m_fold = new ProjectInfoFold(m_project, m_sources.state, m_sources.info, content);
    rows->addWidget(m_fold);
    inner->addLayout(rows);
    column->addWidget(new CappedText(true, content, m_body));
    // The constructor gave m_card a vertical layout, so the cast holds; the body lands at its end,
    // below the header and any note.
    static_cast<QVBoxLayout*>(m_card->layout())->addWidget(m_body);
    // Comes last, since it needs both m_sinceSlot and m_body to be set.
    refreshSince();
}

// Takes up what the sources ask of this project. It can be run again at will: a matching rename
// card that is already there is left alone, and one no longer asked for is removed.
void ProjectCard::followRequests()
{
    if (m_sources.infoProject && m_sources.infoProject() == m_project) {
        // The request is cleared before the state changes, so signals sent by the two calls below
        // find it already taken up.
        if (m_sources.clearInfoProject) m_sources.clearInfoProject();
        // The info is set open before the card is, so a body built by the second call starts with
        // that state in place.
        m_sources.state.setInfoOpen(m_project, false, true);
        m_sources.state.setProjectCardOpen(true);
    }
    const auto target = m_sources.renaming ? m_sources.renaming() : std::nullopt;
    // A rename that targets another project, or this one with inGroup set, does not count here,
    // and a card still showing for an earlier request is taken away.
    const bool renames = target && target->project == m_project && !target->inGroup;
    if (renames && !m_rename) {
        m_rename = RenameCard::make(m_project, m_sources.health.library, m_sources.endRename, this);
        // The maker may return null; m_rename then stays null and a later call tries again.
        if (m_rename) layout()->addWidget(m_rename);
    } else if (!renames && m_rename) {
        m_rename->hide();
        m_rename->deleteLater();
        m_rename = nullptr;
    }
}

void ProjectCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath shape;
    // The shape follows m_card alone, so the gap and the rename card below it stay unpainted by
    // this widget.
    shape.addRoundedRect(QRectF(m_card->geometry()), 12, 12);
    painter.fillPath(shape, chromeColor(*this, Palette::Name::raised));
}

}  // namespace quorlen
