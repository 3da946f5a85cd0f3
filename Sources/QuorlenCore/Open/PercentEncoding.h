#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace quorlen {

// Percent-encoding of link parts, byte by byte over UTF-8, with an explicit set of characters
// that stay as they are (Qt's own encoders keep sets of their own, and the links here need
// exact ones).
namespace PercentEncoding {

// `text` with every UTF-8 byte that is neither an ASCII letter or digit nor one of `keep`
// written as %XX (upper-case hex).
QString encoded(QStringView text, QStringView keep);

// The text a percent-encoded value stands for; none when an escape is broken (a "%" not
// followed by two hex digits) or the bytes are not UTF-8. "+" stays "+".
std::optional<QString> decoded(QStringView text);

// The characters a URL path keeps: ! $ & ' ( ) * + , - . / : = @ _ ~
inline constexpr QStringView pathKeeps = u"!$&'()*+,-./:=@_~";
// The characters encodeURIComponent keeps: - _ . ! ~ * ' ( )
inline constexpr QStringView componentKeeps = u"-_.!~*'()";
// The characters a query value keeps: those of a URL query less the ones that split items or
// read as a space (& = + # ;).
inline constexpr QStringView queryValueKeeps = u"!$'()*,-./:?@_~";

}  // namespace PercentEncoding
}  // namespace quorlen
