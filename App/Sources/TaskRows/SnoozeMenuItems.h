#pragma once

#include "Model/SnoozeDay.h"
#include "TaskRows/SnoozeContext.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QMenu;

namespace quorlen {

// The content of a "Snooze" menu: the snooze lengths with the day each gives, an entry that
// asks for a date, the undated snooze and a line saying what the list's S key would write. It
// writes nothing: the chosen day (none for "No Date") goes to the owner's `snooze`.
class SnoozeMenuItems {
public:
    struct Entry {
        enum class Kind { day, pickDate, noDate, divider, hint };
        Kind kind = Kind::day;
        QString title = {};
        QString detail = {};  // the second text: the day, with " · S" on the default without keys
        bool isDefault = false;
        bool key = false;  // carries the key equivalent S
        std::optional<SnoozeDay> day = {};
    };

    SnoozeMenuItems(std::function<void(std::optional<SnoozeDay>)> snooze,
                    std::function<void()> pickDate, bool keys);

    // The entries for the moment and settings of `context`, in menu order. Worked out each time
    // the menu is drawn, so a menu opened just after midnight offers the new days.
    std::vector<Entry> entries(const SnoozeContext& context) const;
    // Adds the entries to the end of `menu`.
    void addTo(QMenu& menu, const SnoozeContext& context) const;

private:
    std::function<void(std::optional<SnoozeDay>)> m_snooze;
    std::function<void()> m_pickDate;
    bool m_keys = false;
};

}  // namespace quorlen
