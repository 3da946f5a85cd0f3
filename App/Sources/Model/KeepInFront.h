#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace quorlen {

// When the panel floats above other windows.
enum class KeepInFront { never, whenDocked, always };

QString toRaw(KeepInFront value);
std::optional<KeepInFront> keepInFrontFromRaw(QStringView raw);
// The older Boolean panel switch: on floated the panel always, off only while docked.
KeepInFront keepInFrontFromOldSwitch(bool on);
// Whether the panel floats above other windows, docked or not.
bool floats(KeepInFront value, bool docked);

}  // namespace quorlen
