/*
 * Keeps which parts of the task lists stand open and which tasks were taken out of posts, and
 * writes the lasting choices to QSettings. The constructor fills the fields without emitting;
 * later changes go through assign, which emits changed() when the field's set returns true. A
 * toggle copies the field, alters the copy and hands it back, and the lasting ones then store the
 * whole collection. saveTakenOut reads the field, so the field must be set before it runs. The
 * health tasks have no field here and go straight to and from the settings, with no signal.
 */
#include "Tasks/TasksChoices.h"

#include "Model/SettingsReader.h"
#include "Model/StateKeys.h"
#include "Projects/HealthTasks.h"
#include "Tasks/StoredJson.h"
#include "Text/JsonValue.h"

#include <QStringList>
#include <QThread>
#include <QVariantMap>

#include <algorithm>

namespace quorlen {

namespace {

std::optional<QSet<TaskListKey>> decodedKeys(const std::optional<QByteArray>& data)
{
    if (!data) return std::nullopt;
    const auto json = JsonValue::parse(*data);
    if (!json || !json->isArray()) return std::nullopt;
    QSet<TaskListKey> keys;
    for (const JsonValue& entry : *json->array()) {
        auto key = TaskListKey::fromJson(entry);
        // One entry that does not decode rejects the whole array, so a partly read set never
        // stands in for the stored one.
        if (!key) return std::nullopt;
        keys.insert(*std::move(key));
    }
    return keys;
}

}  // namespace

TasksChoices::TasksChoices(QSettings& defaults, QObject* parent)
    : QObject(parent), m_defaults(defaults)
{
    // Each key is read into its own value first: one that does not read whole leaves its
    // field at the default and no other key is touched.
    const SettingsReader reader(m_defaults);
    if (const auto folds = reader.strings(StateKeys::openPlanFolds.text()))
        m_openPlanFolds.set(QSet<QString>(folds->begin(), folds->end()));
    if (auto states = reader.flagMaps(StateKeys::planPhaseStates.text()))
        m_phaseStates.set(*std::move(states));
    if (auto takenOut = decodedKeys(reader.data(StateKeys::postTasksTakenOut.text())))
        m_takenOut.set(*std::move(takenOut));
}

void TasksChoices::onMainThread() const
{
    Q_ASSERT(QThread::currentThread() == thread());
}

void TasksChoices::setQuietOpen(bool open)
{
    assign(m_quietOpen, open);
}

void TasksChoices::setFoldOpen(bool open)
{
    assign(m_foldOpen, open);
}

void TasksChoices::toggleMore(const QString& group)
{
    QSet<QString> open = m_moreOpen.get();
    // remove returns false when the group was not in the set, which is the case where the toggle
    // has to add it.
    if (!open.remove(group)) open.insert(group);
    assign(m_moreOpen, std::move(open));
}

void TasksChoices::togglePlanFold(const RootPath& plan)
{
    onMainThread();
    const QString id = plan.root + u'/' + plan.path;
    QSet<QString> folds = m_openPlanFolds.get();
    if (!folds.remove(id)) folds.insert(id);
    QStringList stored(folds.begin(), folds.end());
    // A QSet has no fixed iteration order, so sorting gives the same stored list for the same
    // folds.
    std::sort(stored.begin(), stored.end());
    assign(m_openPlanFolds, std::move(folds));
    m_defaults.setValue(StateKeys::openPlanFolds.text(), stored);
}

void TasksChoices::togglePhase(qsizetype index, const TaskList::Section& plan)
{
    onMainThread();
    // A plan without phases, or an index outside 0 to size - 1, changes nothing.
    if (!plan.phases() || index < 0 || index >= qsizetype(plan.phases()->size())) return;
    const QString title = (*plan.phases())[size_t(index)].name;
    const bool open = !plan.openPhases().contains(index);
    // A phase is open by default when it is the current one or carries #focus; only the
    // choices that differ from that are kept.
    const bool byDefault = plan.currentPhase() == index || plan.focusedPhases().contains(index);
    const QString id = plan.file.root + u'/' + plan.file.path;
    auto states = m_phaseStates.get();
    QHash<QString, bool> entry = states.value(id);
    // If phase 2 is current it is open by default: closing it stores false under its title, and
    // opening it again removes that entry. The choice is kept by title, while the open state and
    // the default are looked up by index.
    if (open == byDefault)
        entry.remove(title);
    else
        entry.insert(title, open);
    // A plan with no differing phase left gives up its entry, so no empty maps pile up in the
    // settings.
    if (entry.isEmpty())
        states.remove(id);
    else
        states.insert(id, entry);
    assign(m_phaseStates, states);
    QVariantMap stored;
    for (auto it = states.begin(); it != states.end(); ++it) {
        QVariantMap flags;
        for (auto flag = it->begin(); flag != it->end(); ++flag) flags.insert(flag.key(), *flag);
        stored.insert(it.key(), flags);
    }
    m_defaults.setValue(StateKeys::planPhaseStates.text(), stored);
}

void TasksChoices::takeOut(const Key& key)
{
    assign(m_takenOut, m_takenOut.get() + QSet<Key>{key});
    saveTakenOut();
}

void TasksChoices::saveTakenOut()
{
    JsonValue::Array keys;
    for (const Key& key : m_takenOut.get()) keys.push_back(key.toJson());
    storeJson(m_defaults, StateKeys::postTasksTakenOut.text(), JsonValue(keys));
}

void TasksChoices::forgetTakenOut(const RootPath& file)
{
    QSet<Key> kept = m_takenOut.get();
    kept.removeIf([&](const Key& key) { return key.file == file; });
    // Equal sizes mean no key belonged to the file, so neither the field nor the settings are
    // written.
    if (kept.size() == m_takenOut.get().size()) return;
    assign(m_takenOut, std::move(kept));
    saveTakenOut();
}

void TasksChoices::closeGroups()
{
    assign(m_moreOpen, QSet<QString>());
    assign(m_foldOpen, false);
}

void TasksChoices::forgetPlans()
{
    assign(m_openPlanFolds, QSet<QString>());
    assign(m_phaseStates, QHash<QString, QHash<QString, bool>>());
}

QByteArray TasksChoices::healthTasks() const
{
    return m_defaults.value(QString::fromLatin1(HealthTasks::settingsKey)).toString().toUtf8();
}

void TasksChoices::rememberHealthTasks(const QByteArray& stored)
{
    onMainThread();
    m_defaults.setValue(QString::fromLatin1(HealthTasks::settingsKey), QString::fromUtf8(stored));
}

}  // namespace quorlen
