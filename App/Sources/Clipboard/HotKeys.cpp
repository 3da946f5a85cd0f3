/*
 * Keeps the shortcut of each action, stores them as JSON in the settings and holds the matching
 * key grabs. The constructor loads the shortcuts, but nothing is grabbed until `start`. A key
 * press comes back as an id, which `pressed` turns into an action for `run`. `set` changes the
 * map, the grabs and the settings together, or puts the first two back when the grab fails.
 */
#include "Clipboard/HotKeys.h"

#include "HotKeyGrabs.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

namespace quorlen {

namespace {

HotKeys* installed = nullptr;

}  // namespace

HotKeys::HotKeys(QSettings* defaults, HotKeyGrabs* grabs, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_grabs(grabs)
{
    load();
}

HotKeys::~HotKeys()
{
    // Afterwards `shared` falls back to the detached instance instead of a dangling pointer.
    if (installed == this) installed = nullptr;
}

HotKeys& HotKeys::shared()
{
    if (installed) return *installed;
    // Without settings or grabs this instance loads nothing, stores nothing and never grabs a key.
    static HotKeys detached(nullptr, nullptr);
    return detached;
}

void HotKeys::setShared(HotKeys* hotKeys)
{
    installed = hotKeys;
}

std::optional<Shortcut> HotKeys::shortcut(const HotKeyAction& action) const
{
    const auto found = m_shortcuts.find(action);
    if (found == m_shortcuts.end()) return std::nullopt;
    return found->second;
}

void HotKeys::load()
{
    if (!m_defaults) return;
    const QJsonDocument document =
        QJsonDocument::fromJson(m_defaults->value(storedKey).toByteArray());
    if (!document.isObject()) return;
    // Read into a separate map, so a value that fails halfway leaves `m_shortcuts` as it was.
    std::map<HotKeyAction, Shortcut> read;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const auto shortcut = Shortcut::fromJson(it.value());
        // One member that does not decode spoils the whole stored value.
        if (!shortcut) return;
        // A name that matches no action is skipped without spoiling the rest.
        if (const auto action = HotKeyAction::fromKey(it.key())) read[*action] = *shortcut;
    }
    m_shortcuts = std::move(read);
}

void HotKeys::save()
{
    if (m_defaults) {
        QJsonObject object;
        for (const auto& [action, shortcut] : m_shortcuts)
            object.insert(action.key(), shortcut.toJson());
        m_defaults->setValue(storedKey, QJsonDocument(object).toJson(QJsonDocument::Compact));
    }
    // Sent even when there are no settings to write to.
    emit shortcutsChanged();
}

void HotKeys::start()
{
    if (m_started || !m_grabs) return;
    // Set before the loop, because `grab` refuses until then. It also keeps a second call from
    // connecting `pressed` twice.
    m_started = true;
    connect(m_grabs, &HotKeyGrabs::pressed, this, &HotKeys::pressed);
    for (const auto& [action, shortcut] : m_shortcuts) grab(action);
}

// The combination is read from `m_shortcuts`, so the map must be updated before this is called.
// Until `start` has run the answer is false, and `set` can then only clear a shortcut.
bool HotKeys::grab(const HotKeyAction& action)
{
    const auto shortcut = this->shortcut(action);
    if (!m_started || !m_grabs || !shortcut) return false;
    if (!m_grabs->grab(action.id(), shortcut->keyCode, shortcut->x11Modifiers())) return false;
    m_registered.insert(action);
    return true;
}

void HotKeys::release(const HotKeyAction& action)
{
    // Only a grab that succeeded is given back; for any other action this does nothing.
    if (!m_registered.erase(action)) return;
    if (m_grabs) m_grabs->release(action.id());
}

bool HotKeys::set(const std::optional<Shortcut>& shortcut, const HotKeyAction& action)
{
    release(action);
    const std::optional<Shortcut> previous = this->shortcut(action);
    if (!shortcut) {
        m_shortcuts.erase(action);
        save();
        checkMenuBarIcon();
        return true;
    }
    // Another action of this app holding the same combination gives it up.
    std::vector<std::pair<HotKeyAction, Shortcut>> losers;
    // Collected first and erased afterwards, since erasing inside this loop would invalidate its
    // iterator.
    for (const auto& [other, held] : m_shortcuts)
        if (!(other == action) && held == *shortcut) losers.emplace_back(other, held);
    for (const auto& [other, held] : losers) {
        release(other);
        m_shortcuts.erase(other);
    }
    m_shortcuts[action] = *shortcut;
    // Grabbed before anything is stored: a combination another program holds is never in the
    // settings, not even for the moment between two saves.
    if (!grab(action)) {
        // If the panel asks for quiet mode's combination and the grab fails, quiet mode gets it
        // back and the panel its previous one, or none if it had none. The map is restored before
        // each `grab`, which reads from it.
        if (previous)
            m_shortcuts[action] = *previous;
        else
            m_shortcuts.erase(action);
        for (const auto& [other, held] : losers) {
            m_shortcuts[other] = held;
            grab(other);
        }
        if (previous) grab(action);
        checkMenuBarIcon();
        return false;
    }
    save();
    checkMenuBarIcon();
    return true;
}

void HotKeys::run(const HotKeyAction& action)
{
    switch (action.kind) {
        case HotKeyAction::Kind::clipboard:
            transformClipboard(action.transform);
            return;
        case HotKeyAction::Kind::panel:
            togglePanel();
            return;
        case HotKeyAction::Kind::quietMode:
            flipQuietMode();
            return;
    }
}

void HotKeys::pressed(int id)
{
    const auto& actions = HotKeyAction::all();
    // Ids are places in the list, so one outside it is ignored rather than used as an index.
    if (id < 0 || size_t(id) >= actions.size()) return;
    run(actions[size_t(id)]);
}

}  // namespace quorlen
