#pragma once

#include <QString>
#include <QStringView>

#include <unicode/unistr.h>

namespace quorlen {

// Both Qt and ICU hold text as UTF-16, so crossing between them is a copy of code units.
namespace IcuText {

inline icu::UnicodeString toIcu(QStringView text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()),
                              static_cast<int32_t>(text.size()));
}

inline QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

}  // namespace IcuText
}  // namespace quorlen
