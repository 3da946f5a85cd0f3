#include "LoginItem.h"

#include "LocalFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace quorlen::LoginItem {

namespace {

// The program as one quoted argument of an Exec line: inside double quotes the characters
// `"`, `` ` ``, `$` and `\` are escaped, and each backslash is escaped once more because the
// whole value is a desktop-entry string, in which a tab is written as `\t`. A `%` would start a
// field code, so a literal one is doubled.
QString execArgument(const QString& program)
{
    QString quoted;
    for (const QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        quoted += c;
    }
    quoted.replace(u"\\"_s, u"\\\\"_s);
    quoted.replace(u"\t"_s, u"\\t"_s);
    quoted.replace(u"%"_s, u"%%"_s);
    return u'"' + quoted + u'"';
}

}  // namespace

QString path(const QString& name)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           u"/autostart/"_s + name + u".desktop"_s;
}

bool enabled(const QString& name)
{
    const auto text = LocalFiles::read(path(name));
    if (!text) return false;
    for (const QByteArray& line : text->split('\n'))
        if (line.trimmed() == "Hidden=true") return false;
    return true;
}

std::expected<void, QString> setEnabled(const QString& name, const QString& program, bool on)
{
    const QString file = path(name);
    if (!on) {
        if (!QFileInfo::exists(file) || QFile::remove(file)) return {};
        return std::unexpected(u"Couldn't remove "_s + file);
    }
    if (program.contains(u'\n') || program.contains(u'\r'))
        return std::unexpected(u"The program's path holds a line break."_s);
    if (auto made = LocalFiles::makeFolder(QFileInfo(file).absolutePath()); !made) return made;
    const QString entry = u"[Desktop Entry]\nType=Application\nName=Quorlen\nExec="_s +
                          execArgument(program) + u"\nX-GNOME-Autostart-enabled=true\n"_s;
    return LocalFiles::replace(file, entry.toUtf8());
}

}  // namespace quorlen::LoginItem
