/*
 * Keeps a cached copy of two desktop settings and refreshes it when the application's palette
 * changes. The event filter triggers a reread, which asks the reader for both keys and signals
 * only if the pair differs from the cache. The reader is a plain function, so another source can
 * replace the gsettings tool.
 */
#include "Accessibility.h"

#include "ProcessRunner.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStandardPaths>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace quorlen {

Accessibility::Accessibility(Reader reader, QObject* parent)
    : QObject(parent), m_reader(std::move(reader)), m_settings(read(m_reader))
{
    // An event filter on the application object sees the palette change sent to it.
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

void Accessibility::reread()
{
    const Settings now = read(m_reader);
    if (now == m_settings) return;
    m_settings = now;
    emit changed();
}

Accessibility::Settings Accessibility::read(const Reader& reader)
{
    if (!reader) return {};
    const auto animations = reader(u"org.gnome.desktop.interface"_s, u"enable-animations"_s);
    const auto contrast = reader(u"org.gnome.desktop.a11y.interface"_s, u"high-contrast"_s);
    // A missing setting compares unequal to either text, so it leaves its flag off.
    return {.reduceMotion = animations == u"false"_s, .increaseContrast = contrast == u"true"_s};
}

Accessibility::Reader Accessibility::gsettings()
{
    return [](const QString& schema, const QString& key) -> std::optional<QString> {
        const QString program = QStandardPaths::findExecutable(u"gsettings"_s);
        if (program.isEmpty()) return std::nullopt;
        const auto result = ProcessRunner::run(
            {.program = program, .arguments = {u"get"_s, schema, key}, .timeout = 2s});
        if (result.launchError || result.signalled || result.timedOut || result.status != 0)
            return std::nullopt;
        // The tool ends its output with a newline, which would keep the value from matching
        // "false" or "true".
        return QString::fromUtf8(result.output).trimmed();
    };
}

bool Accessibility::eventFilter(QObject* watched, QEvent* event)
{
    // A filter on the application object sees other objects' events too, hence the check on the
    // receiver.
    if (event->type() == QEvent::ApplicationPaletteChange &&
        watched == QCoreApplication::instance())
        reread();
    return QObject::eventFilter(watched, event);
}

}  // namespace quorlen
