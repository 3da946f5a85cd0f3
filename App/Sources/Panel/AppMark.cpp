#include "Panel/AppMark.h"

#include <QFile>
#include <QImageReader>

using namespace Qt::StringLiterals;

namespace quorlen {

QIcon AppMark::load(const QString& name)
{
    const QString path = u":/"_s + name + u".svg"_s;
    if (!QFile::exists(path)) return {};
    // Without the SVG image plugin the file cannot be drawn: an empty mark, not a broken one.
    if (!QImageReader(path).canRead()) return {};
    return QIcon(path);
}

const QIcon& AppMark::light()
{
    static const QIcon mark = load(u"IconMark-light"_s);
    return mark;
}

const QIcon& AppMark::dark()
{
    static const QIcon mark = load(u"IconMark-dark"_s);
    return mark;
}

const QIcon& AppMark::forLook(bool isDark)
{
    return isDark ? dark() : light();
}

}  // namespace quorlen
