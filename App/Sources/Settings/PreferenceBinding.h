#pragma once

#include "Model/PreferenceKey.h"
#include "Model/Preferences.h"

#include <QComboBox>
#include <QPointer>
#include <QSignalBlocker>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAbstractButton;
class QSpinBox;

namespace quorlen {

// Binds a settings pane's control to one key of the preference key table in one call: the
// control shows the setting's value now, follows every change of it (`Preferences::changed`),
// and a change the user makes in the control assigns the setting. The binding lasts as long
// as both the control and the store.
class PreferenceBinding {
public:
    // A check box or a switch: checked while the setting is on.
    static void bind(QAbstractButton& box, Preferences& preferences,
                     const PreferenceKey<bool>& key);
    static void bind(QSpinBox& box, Preferences& preferences, const PreferenceKey<int>& key);

    // The combo box lists the choices by their labels and selects the one of the setting's
    // value (none when no choice has it).
    template <class T>
    static void bind(QComboBox& box, Preferences& preferences, const PreferenceKey<T>& key,
                     std::vector<std::pair<QString, T>> choices)
    {
        {
            const QSignalBlocker quiet(box);
            box.clear();
            for (const auto& choice : choices) box.addItem(choice.first);
        }
        const auto shared =
            std::make_shared<std::vector<std::pair<QString, T>>>(std::move(choices));
        const PreferenceKey<T>* bound = &key;
        QPointer<QComboBox> combo(&box);
        auto show = [combo, shared, bound, &preferences] {
            if (!combo) return;
            const T now = preferences.value(*bound);
            int index = -1;
            for (size_t i = 0; i < shared->size(); ++i)
                if ((*shared)[i].second == now) index = int(i);
            const QSignalBlocker quiet(combo.data());
            combo->setCurrentIndex(index);
        };
        show();
        follow(box, preferences, key.name(), show);
        QObject::connect(&box, &QComboBox::currentIndexChanged, &preferences,
                         [shared, bound, &preferences](int index) {
                             if (index < 0 || size_t(index) >= shared->size()) return;
                             preferences.set(*bound, (*shared)[size_t(index)].second);
                         });
    }

private:
    // Runs `show` on each change of the key while the control lives.
    static void follow(QObject& control, Preferences& preferences, const QString& key,
                       std::function<void()> show);
};

}  // namespace quorlen
