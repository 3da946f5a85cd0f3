/*
 * Holds the state behind the focus queue, restores the prompts, kept focus, card and offers from
 * storage, and hands the focus writes to the controller. Observed fields change through `assign`,
 * which signals only when the field reports a change. The prompts are a plain field, so methods
 * that alter them for the lists also raise a counter, and that sends the signal. Where an action
 * both places a task and writes its focus, the prompts are placed and saved before the write. The
 * questions, the pick and the peek are not restored.
 */
#include "Tasks/TasksFocus.h"

#include "Model/Library.h"
#include "Model/OffThread.h"
#include "Model/SettingsReader.h"
#include "Model/StateKeys.h"
#include "Tasks/StoredJson.h"
#include "Tasks/TasksController.h"
#include "Tasks/TasksWriter.h"
#include "Text/JsonValue.h"

#include <QThread>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// JSON stored as data, decoded whole or not at all.
template <class T>
std::optional<T> decoded(const std::optional<QByteArray>& data,
                         std::expected<T, QString> (*read)(const JsonValue&))
{
    if (!data) return std::nullopt;
    const auto json = JsonValue::parse(*data);
    if (!json) return std::nullopt;
    auto value = read(*json);
    if (!value) return std::nullopt;
    return *std::move(value);
}

// The record's JSON text, or none when it cannot be encoded (nothing is then kept).
std::optional<QByteArray> storedText(const FocusPrompts& prompts)
{
    auto text = prompts.toJson().write();
    if (!text) return std::nullopt;
    return *std::move(text);
}

// None means the value did not read, so the caller keeps its default; an object without entries
// reads as an empty table.
std::optional<QHash<QString, TasksFinished>> decodedOffers(const std::optional<QByteArray>& data)
{
    if (!data) return std::nullopt;
    const auto json = JsonValue::parse(*data);
    if (!json || !json->isObject()) return std::nullopt;
    QHash<QString, TasksFinished> offers;
    for (const auto& [group, entry] : *json->object()) {
        auto finished = TasksFinished::fromJson(entry);
        // One entry that does not read spoils the whole value.
        if (!finished) return std::nullopt;
        offers.insert(group, *std::move(finished));
    }
    return offers;
}

}  // namespace

TasksFocus::TasksFocus(TasksController& owner, Library& library, TasksWriter& writer,
                       TasksRequests& requests, QSettings& defaults, const Clock& clock,
                       const Calendar& calendar, QObject* parent)
    : QObject(parent),
      m_owner(owner),
      m_library(library),
      m_writer(writer),
      m_requests(requests),
      m_defaults(defaults),
      m_clock(clock),
      m_calendar(calendar),
      m_promptsFile(defaults, StateKeys::focusPrompts.text(), u"focus-prompts.json"_s)
{
    readDefaults();
}

TasksFocus::~TasksFocus()
{
    // Quitting while a save is made on the pool keeps what the prompts learned.
    if (m_promptsSaving != 0) m_promptsFile.storeNow(storedText(m_prompts));
}

void TasksFocus::onMainThread() const
{
    Q_ASSERT(QThread::currentThread() == thread());
}

void TasksFocus::readDefaults()
{
    // Each key is read into its own value first: one that does not read whole leaves its
    // field at the default and no other key is touched.
    const SettingsReader reader(m_defaults);
    if (auto prompts = decoded(m_promptsFile.read(), &FocusPrompts::fromJson))
        m_prompts = *std::move(prompts);
    if (auto kept = decoded(reader.data(StateKeys::focusKept.text()), &KeptFocus::fromJson))
        m_kept.set(*std::move(kept));
    // Without the single flag, a non-empty list under the other key counts as an open card.
    // `toggleCard` writes the flag and removes that list, so this fallback serves only until the
    // first toggle.
    if (const auto open = reader.boolean(StateKeys::focusCardOpen.text()))
        m_cardOpen.set(*open);
    else
        m_cardOpen.set(
            !reader.strings(StateKeys::focusCardsOpen.text()).value_or(QStringList()).isEmpty());
    if (auto offers = decodedOffers(reader.data(StateKeys::focusOffers.text())))
        m_offers.set(*std::move(offers));
    m_leadOffer.set(reader.string(StateKeys::focusOfferLeading.text()));
}

QString TasksFocus::today() const
{
    return FocusPrompts::day(m_clock.now(), m_calendar);
}

void TasksFocus::setPicking(const std::optional<QString>& prompt)
{
    assign(m_picking, prompt, &TasksFocus::rowsChanged);
}

void TasksFocus::toggleCard()
{
    onMainThread();
    assign(m_cardOpen, !m_cardOpen.get(), &TasksFocus::cardChanged);
    m_defaults.setValue(StateKeys::focusCardOpen.text(), m_cardOpen.get());
    m_defaults.remove(StateKeys::focusCardsOpen.text());
}

namespace {

// Past this many marks the record's text takes longer to make than a frame lasts.
constexpr qsizetype kLongPrompts = 256;

// Sums the tables that make up the length of the record; a table that is absent counts as 0. With
// 200 done and 60 first seen the sum is 260, which sends the save to the pool.
qsizetype marks(const FocusPrompts& prompts)
{
    return prompts.done.size() + (prompts.firstSeen ? prompts.firstSeen->size() : 0) +
           qsizetype(prompts.placements ? prompts.placements->size() : 0) +
           qsizetype(prompts.skips ? prompts.skips->size() : 0);
}

}  // namespace

void TasksFocus::savePrompts()
{
    // The number is taken on the short path too, so no two saves share one and a returning text
    // can be matched to its own save.
    const qint64 save = ++m_promptSaves;
    if (marks(m_prompts) < kLongPrompts) {
        // Zero disowns a longer save still on the pool: its older text is dropped when it returns
        // instead of replacing the one stored here.
        m_promptsSaving = 0;
        m_promptsFile.store(storedText(m_prompts));
        return;
    }
    m_promptsSaving = save;
    // The copy shares the record's tables; a change made here meanwhile copies them apart.
    OffThread::then(
        this, [prompts = m_prompts] { return storedText(prompts); },
        [this, save](const std::optional<QByteArray>& text) {
            // Only the latest save may store. If save 5 returns while 6 is under way, 5 is dropped
            // and 6 stays awaited, whichever of them finishes first.
            if (save != m_promptsSaving) return;
            m_promptsSaving = 0;
            m_promptsFile.store(text);
        });
}

void TasksFocus::saveKept()
{
    storeJson(m_defaults, StateKeys::focusKept.text(), m_kept.get().toJson());
}

void TasksFocus::saveOffers()
{
    JsonValue::Object offers;
    for (auto it = m_offers.get().begin(); it != m_offers.get().end(); ++it)
        offers.emplace(it.key(), it->toJson());
    // The offers are rewritten whole, and the lead's key is removed when there is none, so that a
    // former lead does not come back at the next launch.
    storeJson(m_defaults, StateKeys::focusOffers.text(), offers);
    if (m_leadOffer.get())
        m_defaults.setValue(StateKeys::focusOfferLeading.text(), *m_leadOffer.get());
    else
        m_defaults.remove(StateKeys::focusOfferLeading.text());
}

void TasksFocus::notePrompts(FocusPrompts working)
{
    if (working == m_prompts) return;
    // A list that learned nothing to keep (an empty first-seen record where there was none)
    // leaves the settings file as it was: a panel just reset stays without the key.
    FocusPrompts before = m_prompts;
    if (!before.firstSeen && working.firstSeen && working.firstSeen->isEmpty())
        before.firstSeen = working.firstSeen;
    // With no first-seen record before and an empty one now, the copy is evened out and compares
    // equal, so nothing is saved. The memory still takes the new prompts, and the next call with
    // the same ones returns at the top.
    const bool learned = !(working == before);
    m_prompts = std::move(working);
    if (learned) savePrompts();
}

void TasksFocus::offer(const QString& group, const Finished& finished, bool lead)
{
    // A group holds one offer, so a new one replaces the last. Without `lead` the present lead
    // stays as it is.
    QHash<QString, Finished> offers = m_offers.get();
    offers.insert(group, finished);
    assign(m_offers, std::move(offers), &TasksFocus::listChanged);
    if (lead) assign(m_leadOffer, std::optional<QString>(group), &TasksFocus::listChanged);
    saveOffers();
}

void TasksFocus::dropOffers(const std::function<bool(const Key&)>& where)
{
    QHash<QString, Finished> offers = m_offers.get();
    offers.removeIf([&](const auto& entry) { return where(entry.value().key); });
    assign(m_offers, std::move(offers), &TasksFocus::listChanged);
    // Checked once the offers are set, so the lead goes only when its own group was dropped; a
    // lead whose offer survived stays.
    if (m_leadOffer.get() && !m_offers.get().contains(*m_leadOffer.get()))
        assign(m_leadOffer, std::optional<QString>(), &TasksFocus::listChanged);
    saveOffers();
}

void TasksFocus::putAway(const QString& prompt)
{
    onMainThread();
    m_prompts.putAway(prompt, today());
    // The prompts themselves send no signal. Raising the counter changes an observed value, which
    // is what makes `listChanged` go out.
    assign(m_promptsChanged, m_promptsChanged.get() + 1, &TasksFocus::listChanged);
    savePrompts();
}

void TasksFocus::clearAsks()
{
    // The tick-all question is not among these; `cancelTickAll` withdraws it.
    assign(m_confirmingFocus, std::optional<Key>(), &TasksFocus::rowsChanged);
    assign(m_confirmingBlock, std::optional<BlockQuestion>(), &TasksFocus::rowsChanged);
    assign(m_picking, std::optional<QString>(), &TasksFocus::rowsChanged);
}

void TasksFocus::leave()
{
    clearAsks();
    assign(m_notNow, QSet<Key>(), &TasksFocus::listChanged);
    assign(m_peek, Peek{}, &TasksFocus::listChanged);
}

void TasksFocus::reset()
{
    onMainThread();
    // A save still being made stores nothing once it comes back.
    m_promptsSaving = 0;
    m_prompts = FocusPrompts();
    m_promptsFile.store(std::nullopt);
    assign(m_promptsChanged, m_promptsChanged.get() + 1, &TasksFocus::listChanged);
    assign(m_cardOpen, false, &TasksFocus::cardChanged);
    assign(m_offers, QHash<QString, Finished>(), &TasksFocus::listChanged);
    assign(m_leadOffer, std::optional<QString>(), &TasksFocus::listChanged);
}

// Returns to the front of the queue and tells whether a peek of today was ended. One left from an
// earlier day is cleared too but answers false, as `peekIndex` already showed the front for it.
bool TasksFocus::endPeek()
{
    const Peek peek = m_peek.get();
    if (peek.at < 1) return false;
    assign(m_peek, Peek{}, &TasksFocus::listChanged);
    return peek.day == today();
}

bool TasksFocus::closeCard()
{
    // True only when a card was really closed. An open card that is nowhere on screen stays open,
    // and the caller learns that nothing happened.
    if (!m_cardOpen.get() || m_cardsShown < 1) return false;
    toggleCard();
    return true;
}

void TasksFocus::cardShown(bool shown)
{
    // Counts the cards on screen, since more than one may show at once. The floor of 0 keeps a
    // stray "went" from making the next "came" count for nothing.
    m_cardsShown = std::max<qint64>(m_cardsShown + (shown ? 1 : -1), 0);
}

bool TasksFocus::cancelFocus()
{
    // Withdraws both focus questions together, and answers false when neither was up.
    if (!m_confirmingFocus.get() && !m_confirmingBlock.get()) return false;
    assign(m_confirmingFocus, std::optional<Key>(), &TasksFocus::rowsChanged);
    assign(m_confirmingBlock, std::optional<BlockQuestion>(), &TasksFocus::rowsChanged);
    return true;
}

bool TasksFocus::cancelTickAll()
{
    if (!m_askingTickAll.get()) return false;
    assign(m_askingTickAll, std::optional<Key>(), &TasksFocus::rowsChanged);
    return true;
}

void TasksFocus::focus(const IndexedItem& item, const std::optional<IndexedItem>& behind)
{
    onMainThread();
    const Key key = TaskList::key(item);
    // If the task behind is this very task there is nothing to ask, and the focus is written at
    // once.
    if (behind && TaskList::key(*behind) != key) {
        // Another task leads: the row asks whether this one goes first or next.
        m_writer.clearRefusal();
        // The block question is cleared first, so the two focus questions are not up together. The
        // answer comes through `focusNext` or `focusNow`.
        assign(m_confirmingBlock, std::optional<BlockQuestion>(), &TasksFocus::rowsChanged);
        assign(m_confirmingFocus, std::optional<Key>(key), &TasksFocus::rowsChanged);
        return;
    }
    m_owner.write(u"Focus"_s, item, Mutation::focus());
}

void TasksFocus::focusNext(const IndexedItem& item, const std::optional<IndexedItem>& behind)
{
    onMainThread();
    assign(m_confirmingFocus, std::optional<Key>(), &TasksFocus::rowsChanged);
    // The task goes right behind the one given, or is placed with none before it when there is
    // none. The place is saved ahead of the write, so it is already known when the focus appears
    // in the file.
    m_prompts.place(TaskList::key(item),
                    behind ? std::optional<Key>(TaskList::key(*behind)) : std::nullopt, today());
    savePrompts();
    m_owner.write(u"Focus"_s, item, Mutation::focus());
}

void TasksFocus::focusNow(const IndexedItem& item, const std::optional<IndexedItem>& ahead)
{
    onMainThread();
    assign(m_confirmingFocus, std::optional<Key>(), &TasksFocus::rowsChanged);
    const Key key = TaskList::key(item);
    const QString day = today();
    // The chosen task is placed with none before it, then the one that led is placed behind it. If
    // A led and B is chosen, B stands first and A follows B.
    m_prompts.place(key, std::nullopt, day);
    if (ahead) m_prompts.place(TaskList::key(*ahead), key, day);
    m_prompts.chose(key, day);
    savePrompts();
    m_owner.write(u"Focus"_s, item, Mutation::focus());
}

void TasksFocus::bringForward(const IndexedItem& item, const std::optional<IndexedItem>& ahead)
{
    onMainThread();
    const Key key = TaskList::key(item);
    const QString day = today();
    // A skipped task must lose its skip as well as gain the first place. The focus is not written
    // here: only the order in the prompts changes.
    m_prompts.unskip(key);
    m_prompts.place(key, std::nullopt, day);
    if (ahead) m_prompts.place(TaskList::key(*ahead), key, day);
    m_prompts.chose(key, day);
    assign(m_promptsChanged, m_promptsChanged.get() + 1, &TasksFocus::listChanged);
    savePrompts();
    // The peek goes back to the front, where the task brought forward now stands; a kept position
    // would point at another task.
    assign(m_peek, Peek{}, &TasksFocus::listChanged);
}

void TasksFocus::skip(const IndexedItem& item)
{
    onMainThread();
    m_prompts.skip(TaskList::key(item), today());
    assign(m_promptsChanged, m_promptsChanged.get() + 1, &TasksFocus::listChanged);
    savePrompts();
    // The queue's order changes with the skip, so an old peek position would no longer mean the
    // same task.
    assign(m_peek, Peek{}, &TasksFocus::listChanged);
}

qsizetype TasksFocus::peekIndex(const TaskList& list) const
{
    const Peek& peek = m_peek.get();
    // A peek counts only on the day it was made; after midnight the front shows again without
    // anything having to clear it.
    if (peek.day != today() || peek.at <= 0) return 0;
    if (list.queue.size() <= 1) return 0;
    // The queue may have shrunk since the peek: position 5 in a queue of 3 gives 2, the last task.
    return std::min<qsizetype>(peek.at, qsizetype(list.queue.size()) - 1);
}

bool TasksFocus::step(int by, const TaskList& list)
{
    onMainThread();
    // An offer stands in the card's place; there is no queue to look through.
    if (list.offer || list.queue.size() <= 1) return false;
    const qsizetype now = peekIndex(list);
    // Steps from the position shown, not the stored one, and stops at both ends. In a queue of 3
    // at position 2, a step of 1 stays at 2 and answers false; a step of -5 goes to 0.
    const qsizetype target = std::clamp<qsizetype>(now + by, 0, qsizetype(list.queue.size()) - 1);
    if (target == now) return false;
    assign(m_peek, Peek{target, today()}, &TasksFocus::listChanged);
    return true;
}

std::optional<QDateTime> TasksFocus::focusSince(const IndexedItem& item) const
{
    const std::optional<QString> day = m_prompts.firstSeenDay(TaskList::key(item));
    if (!day) return std::nullopt;
    // The day is read as year, month, day: "2024-03-05" gives 2024, 3 and 5. Parts that are no
    // number are left out, so "2024-03-x" yields two and no date.
    std::vector<int> numbers;
    for (const QString& part : day->split(u'-', Qt::SkipEmptyParts)) {
        bool read = false;
        const int number = part.toInt(&read, 10);
        if (read) numbers.push_back(number);
    }
    if (numbers.size() != 3) return std::nullopt;
    const QDate date(numbers[0], numbers[1], numbers[2]);
    // Three numbers may still name no real day, such as 2024-02-30; that gives none as well.
    if (!date.isValid()) return std::nullopt;
    // The calendar decides when the day begins, so the moment follows the same calendar that
    // `today` counts with.
    return m_calendar.startOfDay(date);
}

}  // namespace quorlen
