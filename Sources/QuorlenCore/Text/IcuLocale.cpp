/*
 * Builds an ICU locale id such as zh_Hant_TW from the codes of a QLocale.
 */
#include "Text/IcuLocale.h"

#include <QString>

namespace quorlen::IcuLocale {

icu::Locale of(const QLocale& locale)
{
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return icu::Locale("en_US_POSIX");
    QString id = QLocale::languageToCode(locale.language());
    // The script must come before the territory; an unset part is left out with its underscore.
    if (locale.script() != QLocale::AnyScript) id += u'_' + QLocale::scriptToCode(locale.script());
    if (locale.territory() != QLocale::AnyTerritory)
        id += u'_' + QLocale::territoryToCode(locale.territory());
    return icu::Locale(id.toLatin1().constData());
}

}  // namespace quorlen::IcuLocale
