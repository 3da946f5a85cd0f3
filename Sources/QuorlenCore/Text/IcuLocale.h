#pragma once

#include <QLocale>

#include <unicode/locid.h>

namespace quorlen::IcuLocale {

// The ICU locale of a QLocale, keeping its script and region. A locale without a language (the
// C locale of a session with no language set) reads as plain English: ICU's root locale would
// write "M03 7" for a day.
icu::Locale of(const QLocale& locale);

}  // namespace quorlen::IcuLocale
