/*
 * Ties a control and a stored setting together in both directions. A change in the store runs a
 * show function that puts the value into the control with its signals blocked, and a change in the
 * control is written to the store.
 */
#include "Settings/PreferenceBinding.h"

#include <QAbstractButton>
#include <QSpinBox>

namespace quorlen {

void PreferenceBinding::follow(QObject& control, Preferences& preferences, const QString& key,
                               std::function<void()> show)
{
    // The control is the connection's context, so the connection ends when the control is
    // destroyed.
    QObject::connect(&preferences, &Preferences::changed, &control,
                     [key, show = std::move(show)](const QString& changed) {
                         if (changed == key) show();
                     });
}

void PreferenceBinding::bind(QAbstractButton& box, Preferences& preferences,
                             const PreferenceKey<bool>& key)
{
    // Only the key's address is kept, so the key must live as long as the binding.
    const PreferenceKey<bool>* bound = &key;
    QPointer<QAbstractButton> shown(&box);
    auto show = [shown, bound, &preferences] {
        if (!shown) return;
        // Without the block, showing a stored value would emit toggled and write it back.
        const QSignalBlocker quiet(shown.data());
        shown->setChecked(preferences.value(*bound));
    };
    show();
    follow(box, preferences, key.name(), show);
    QObject::connect(&box, &QAbstractButton::toggled, &preferences,
                     [bound, &preferences](bool on) { preferences.set(*bound, on); });
}

void PreferenceBinding::bind(QSpinBox& box, Preferences& preferences, const PreferenceKey<int>& key)
{
    const PreferenceKey<int>* bound = &key;
    QPointer<QSpinBox> shown(&box);
    auto show = [shown, bound, &preferences] {
        if (!shown) return;
        const QSignalBlocker quiet(shown.data());
        // Set the box's range before binding: QSpinBox clamps, so a stored 150 shows as 99 in the
        // default range of 0 to 99.
        shown->setValue(preferences.value(*bound));
    };
    show();
    follow(box, preferences, key.name(), show);
    QObject::connect(&box, &QSpinBox::valueChanged, &preferences,
                     [bound, &preferences](int value) { preferences.set(*bound, value); });
}

}  // namespace quorlen
