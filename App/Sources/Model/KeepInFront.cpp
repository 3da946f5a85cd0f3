/*
 * Converts the panel's choice to and from its stored word, and combines it with the docked state
 * to tell whether the panel floats.
 */
#include "Model/KeepInFront.h"

using namespace Qt::StringLiterals;

namespace quorlen {

QString toRaw(KeepInFront value)
{
    switch (value) {
        case KeepInFront::never:
            return u"never"_s;
        case KeepInFront::whenDocked:
            return u"whenDocked"_s;
        case KeepInFront::always:
            return u"always"_s;
    }
    // Reached only by a number outside the enum's values.
    return u"whenDocked"_s;
}

std::optional<KeepInFront> keepInFrontFromRaw(QStringView raw)
{
    // Compares against `toRaw`, so each word is spelled once; a new value must join this list or
    // its word reads as none.
    for (KeepInFront value : {KeepInFront::never, KeepInFront::whenDocked, KeepInFront::always})
        if (raw == toRaw(value)) return value;
    return std::nullopt;
}

KeepInFront keepInFrontFromOldSwitch(bool on)
{
    return on ? KeepInFront::always : KeepInFront::whenDocked;
}

bool floats(KeepInFront value, bool docked)
{
    switch (value) {
        case KeepInFront::never:
            return false;
        case KeepInFront::whenDocked:
            return docked;
        case KeepInFront::always:
            return true;
    }
    return false;
}

}  // namespace quorlen
