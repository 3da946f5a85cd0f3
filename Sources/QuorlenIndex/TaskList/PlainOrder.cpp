#include "TaskList/PlainOrder.h"

#include "Projects/PathOrder.h"
#include "Text/Unicode.h"

#include <QString>

namespace quorlen::PlainOrder {

namespace {

// Below U+0300 no character takes part in composition, so such text is already composed.
bool isComposedAlready(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x300) return false;
    }
    return true;
}

int codePointOrder(QStringView a, QStringView b)
{
    if (a == b) return 0;
    return PathOrder::less(a, b) ? -1 : 1;
}

}  // namespace

int compare(QStringView a, QStringView b)
{
    if (isComposedAlready(a) && isComposedAlready(b)) return codePointOrder(a, b);
    const QString x = Unicode::nfc(a);
    const QString y = Unicode::nfc(b);
    return codePointOrder(x, y);
}

}  // namespace quorlen::PlainOrder
