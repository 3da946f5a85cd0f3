#include "Tasks/TasksController.h"

#include "Clipboard/CopyText.h"
#include "Model/Library.h"
#include "Model/Preferences.h"
#include "Model/SettingsReader.h"
#include "Model/StateKeys.h"
#include "Rows/SquashNotices.h"
#include "TaskList/SnoozeLength.h"
#include "Tasks/StoredJson.h"
#include "Text/JsonValue.h"

#include <QDir>
#include <QPointer>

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

TasksController::TasksController(Library& library, Preferences& preferences, QSettings& defaults,
                                 const Clock& clock, TasksOptions options, QObject* parent,
                                 Calendar calendar)
    : QObject(parent),
      m_library(library),
      m_preferences(preferences),
      m_defaults(defaults),
      m_clock(clock),
      m_options(std::move(options)),
      m_requests(new TasksRequests(this)),
      m_detail(new TasksDetail(*this, library, *m_requests, this)),
      m_editors(new TasksEditors(*this, this)),
      m_scopes(new TasksScopes(library, preferences, clock, m_calendar, this)),
      m_builds(new TasksBuilds(m_options, m_calendar, this)),
      m_choices(new TasksChoices(defaults, this)),
      m_calendar(std::move(calendar)),
      m_clockField(clock.now()),
      m_rollCounted(clock.now())
{
    if (m_options.timers) {
        m_timers = m_options.timers;
    } else {
        m_ownTimers = std::make_unique<EventLoopTimers>();
        m_timers = m_ownTimers.get();
    }
    m_shown = new TasksShown(m_clock, m_calendar, *m_timers, this);
    readDefaults();
    // Tick-all and the heading menus hand their focus work to the controller's own operations;
    // tests may put observers in their place.
    m_focusHooks.toggle = [this](const IndexedItem& row) { toggle(row); };
    m_focusHooks.finishFocus = [this](const IndexedItem& row, const TaskList& list) {
        finishFocus(row, list);
    };
    m_focusHooks.unfocus = [this](const IndexedItem& row) { unfocus(row); };
    m_focusHooks.focusBlock = [this](const Block& block, const QString& from,
                                     const std::optional<IndexedItem>& behind) {
        focusBlock(block, from, behind);
    };
    m_focusHooks.unfocusBlock = [this](const Block& block) { unfocusBlock(block); };
    connect(m_detail, &TasksDetail::changed, this, &TasksController::detailChanged);
    connect(m_editors, &TasksEditors::changed, this, &TasksController::editorsChanged);
    connect(m_builds, &TasksBuilds::arrived, this, &TasksController::listInputsChanged);
    connect(m_choices, &TasksChoices::changed, this, &TasksController::listInputsChanged);
    connect(m_shown, &TasksShown::rowStateChanged, this, &TasksController::rowStateChanged);
    connect(m_shown, &TasksShown::listInputsChanged, this, &TasksController::listInputsChanged);
}

TasksController::~TasksController() = default;

const QStringList& TasksController::keys()
{
    static const QStringList keys = StateKeys::named(StateKey::Kind::view, StateKey::Owner::tasks);
    return keys;
}

void TasksController::readDefaults()
{
    // Each key is read into its own value first: one that does not read whole leaves its
    // field at the default and no other key is touched.
    const SettingsReader reader(m_defaults);
    if (auto prompts =
            decoded(reader.data(StateKeys::focusPrompts.text()), &FocusPrompts::fromJson))
        m_prompts = *std::move(prompts);
    if (auto kept = decoded(reader.data(StateKeys::focusKept.text()), &KeptFocus::fromJson))
        m_kept.set(*std::move(kept));
    if (const auto open = reader.boolean(StateKeys::focusCardOpen.text()))
        m_cardOpen.set(*open);
    else
        m_cardOpen.set(
            !reader.strings(StateKeys::focusCardsOpen.text()).value_or(QStringList()).isEmpty());
    if (auto offers = decodedOffers(reader.data(StateKeys::focusOffers.text())))
        m_offers.set(*std::move(offers));
    m_leadOffer.set(reader.string(StateKeys::focusOfferLeading.text()));
}

QString TasksController::today() const
{
    return FocusPrompts::day(m_clock.now(), m_calendar);
}

void TasksController::setPicking(const std::optional<QString>& prompt)
{
    assign(m_picking, prompt, &TasksController::rowStateChanged);
}

void TasksController::toggleCard()
{
    onMainThread();
    assign(m_cardOpen, !m_cardOpen.get(), &TasksController::cardChanged);
    m_defaults.setValue(StateKeys::focusCardOpen.text(), m_cardOpen.get());
    m_defaults.remove(StateKeys::focusCardsOpen.text());
}

void TasksController::savePrompts()
{
    storeJson(m_defaults, StateKeys::focusPrompts.text(), m_prompts.toJson());
}

void TasksController::saveKept()
{
    storeJson(m_defaults, StateKeys::focusKept.text(), m_kept.get().toJson());
}

void TasksController::saveOffers()
{
    JsonValue::Object offers;
    for (auto it = m_offers.get().begin(); it != m_offers.get().end(); ++it)
        offers.emplace(it.key(), it->toJson());
    storeJson(m_defaults, StateKeys::focusOffers.text(), offers);
    if (m_leadOffer.get())
        m_defaults.setValue(StateKeys::focusOfferLeading.text(), *m_leadOffer.get());
    else
        m_defaults.remove(StateKeys::focusOfferLeading.text());
}

void TasksController::dropOffers(const std::function<bool(const Key&)>& where)
{
    QHash<QString, Finished> offers = m_offers.get();
    offers.removeIf([&](const auto& entry) { return where(entry.value().key); });
    assign(m_offers, std::move(offers), &TasksController::listInputsChanged);
    if (m_leadOffer.get() && !m_offers.get().contains(*m_leadOffer.get()))
        assign(m_leadOffer, std::optional<QString>(), &TasksController::listInputsChanged);
    saveOffers();
}

void TasksController::putAway(const QString& prompt)
{
    onMainThread();
    m_prompts.putAway(prompt, today());
    assign(m_promptsChanged, m_promptsChanged.get() + 1, &TasksController::listInputsChanged);
    savePrompts();
}

QString TasksController::projectName(const RootPath& project) const
{
    if (const auto snapshot = m_library.snapshot())
        if (const auto info = snapshot->project(project)) return info->project.name;
    return project.path.section(u'/', -1, -1, QString::SectionSkipEmpty);
}

void TasksController::copy(const QString& text, const std::optional<RootPath>& project)
{
    onMainThread();
    const std::optional<QString> name =
        project ? std::optional<QString>(projectName(*project)) : std::nullopt;
    const QString marked = CopyText::filed(text, name);
    m_requests->copy(marked);
}

void TasksController::copy(const QString& title, const std::vector<IndexedItem>& items,
                           const std::optional<RootPath>& project)
{
    QStringList open;
    for (const IndexedItem& item : items)
        if (!item.item.isDone()) open << item.item.displayText();
    copy(CopyText::group(title, open), project);
}

std::optional<QUrl> TasksController::rootURL(const QString& root) const
{
    return m_library.url(root);
}

std::optional<QString> TasksController::rootName(const QString& root) const
{
    const std::optional<QUrl> url = rootURL(root);
    if (!url) return std::nullopt;
    const QString path = QDir::cleanPath(url->toLocalFile());
    const QString home = QDir::cleanPath(QDir::homePath());
    if (path == home) return u"~"_s;
    if (home != u"/"_s && path.startsWith(home + u'/')) return u"~"_s + path.mid(home.size());
    return path;
}

void TasksController::clearTransient()
{
    assign(m_refusal, std::optional<RowRefusal>(), &TasksController::rowStateChanged);
    if (m_retryOnLine) {
        m_retryOnLine = {};
        emit rowStateChanged();
    }
    assign(m_confirmingFocus, std::optional<Key>(), &TasksController::rowStateChanged);
    assign(m_confirmingBlock, std::optional<BlockQuestion>(), &TasksController::rowStateChanged);
    assign(m_picking, std::optional<QString>(), &TasksController::rowStateChanged);
    assign(m_unsnoozed, std::optional<Unsnoozed>(), &TasksController::rowStateChanged);
}

void TasksController::toggleSnooze(const IndexedItem& item)
{
    const QDateTime now = m_clock.now();
    if (item.item.isSnoozed(now, m_calendar)) {
        QPointer<TasksController> self(this);
        const QString text = item.item.anchor.text;
        write(u"Unsnooze"_s, item, Mutation::unsnooze(), {}, [self, text] {
            if (!self) return;
            self->m_unsnoozeChange = self->m_performed;
            ++self->m_unsnoozes;
            self->assign(self->m_unsnoozed,
                         std::optional<Unsnoozed>(Unsnoozed{text, self->m_unsnoozes}),
                         &TasksController::rowStateChanged);
        });
        return;
    }
    write(u"Snooze"_s, item, Mutation::snooze(day(m_preferences.snoozeFor(), now, m_calendar)));
}

void TasksController::setInfoProject(const std::optional<RootPath>& project)
{
    assign(m_infoProject, project, &TasksController::editorsChanged);
}

}  // namespace quorlen
