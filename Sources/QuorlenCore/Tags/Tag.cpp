#include "Tag.h"

#include "Text/Unicode.h"

namespace quorlen {

QString Tag::name() const
{
    return Unicode::lowercased(raw);
}

TagRole Tag::role() const
{
    return TagRole::make(name());
}

QString Tag::description() const
{
    return QStringLiteral("#") + raw;
}

}  // namespace quorlen
