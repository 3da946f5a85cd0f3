#pragma once

#include <QString>

namespace quorlen {

// Names a key beside a control's label the way this system writes it: "Close (Ctrl+W)". Every
// shown key name goes through here, so the modifier is spelled in one place.
namespace KeyText {

// `key` is the key with the command modifier ("W", "[", "F"): "Ctrl+W".
QString key(const QString& key);
QString withKey(const QString& label, const QString& key);

}  // namespace KeyText

}  // namespace quorlen
