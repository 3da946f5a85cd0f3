/*
 * Builds fonts from the application font as it is at the call, sized by SettingsType, so a font
 * made earlier keeps its old size.
 */
#include "Panel/Typeface.h"

#include "Settings/SettingsType.h"

#include <QGuiApplication>

namespace quorlen {

QFont Typeface::nsBody()
{
    QFont font = QGuiApplication::font();
    font.setPointSizeF(SettingsType::base());
    return font;
}

QFont Typeface::sized(double points, QFont::Weight weight)
{
    QFont font = QGuiApplication::font();
    font.setPointSizeF(SettingsType::scaled(points));
    font.setWeight(weight);
    return font;
}

}  // namespace quorlen
