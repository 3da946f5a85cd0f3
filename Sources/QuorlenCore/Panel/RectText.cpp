/*
 * Writes a rectangle as nested braces and reads it back, refusing text that does not give four
 * finite numbers.
 */
#include "Panel/RectText.h"

#include <QLocale>
#include <QRegularExpression>

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

QString number(double value)
{
    // The shortest decimals that read back exactly, never an exponent; "-0" reads back the same
    // but looks odd.
    if (value == 0) return u"0"_s;
    // The 'f' format rules out exponents, and the shortest precision keeps 20.5 from gaining extra
    // digits.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

}  // namespace

QString RectText::write(const QRectF& rect)
{
    return u"{{"_s + number(rect.x()) + u", "_s + number(rect.y()) + u"}, {"_s +
           number(rect.width()) + u", "_s + number(rect.height()) + u"}}"_s;
}

std::optional<QRectF> RectText::read(QStringView text)
{
    // Anchoring makes the whole text match, so trailing characters are refused. The groups accept
    // any run without commas, braces or spaces and leave judging the number to the conversion.
    static const QRegularExpression shape(QRegularExpression::anchoredPattern(
        uR"(\s*\{\s*\{\s*([^,{}\s]+)\s*,\s*([^,{}\s]+)\s*\}\s*,\s*\{\s*([^,{}\s]+)\s*,\s*([^,{}\s]+)\s*\}\s*\}\s*)"_s));
    const QRegularExpressionMatch match = shape.match(text.toString());
    if (!match.hasMatch()) return std::nullopt;
    std::array<double, 4> values{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = match.capturedView(i + 1).toDouble(&ok);
        // The conversion accepts "inf" and "nan", hence the separate finiteness test.
        if (!ok || !std::isfinite(values[i])) return std::nullopt;
    }
    return QRectF(values[0], values[1], values[2], values[3]);
}

}  // namespace quorlen
