/*
 * Wraps Qt's clipboard: each change notice raises a counter and is passed on as a signal, while
 * types and contents are fetched from the current data on request. Own writes carry a per-process
 * nonce under a private type, which is later compared to recognise them.
 */
#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUuid>

namespace quorlen::Platform {

namespace {

QByteArray nonce()
{
    // Made on the first call and kept for the process, so a copy written by another run carries a
    // different value and does not count as own.
    static const QByteArray value = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    return value;
}

class SystemClipboard final : public Clipboard {
public:
    // The QGuiApplication must exist by now, since its clipboard is fetched here.
    explicit SystemClipboard(std::function<std::optional<QString>()> frontApp)
        : m_clipboard(QGuiApplication::clipboard()), m_frontApp(std::move(frontApp))
    {
        connect(m_clipboard, &QClipboard::dataChanged, this, [this] {
            ++m_count;
            emit changed();
        });
    }

    int changeCount() const override { return m_count; }
    Access access() const override { return Access::alwaysAllow; }
    bool readsNeedFocus() const override
    {
        return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    }
    QStringList types() const override
    {
        const QMimeData* data = m_clipboard->mimeData();
        return data ? data->formats() : QStringList();
    }
    QByteArray data(const QString& type) const override
    {
        const QMimeData* data = m_clipboard->mimeData();
        return data ? data->data(type) : QByteArray();
    }
    bool isOwn() const override
    {
        const QMimeData* data = m_clipboard->mimeData();
        return data && data->data(ownType()) == nonce();
    }
    std::optional<QString> frontApp() const override
    {
        return m_frontApp ? m_frontApp() : std::nullopt;
    }
    int write(std::unique_ptr<QMimeData> data) override
    {
        data->setData(ownType(), nonce());
        // QClipboard takes ownership of the data, hence the release.
        m_clipboard->setMimeData(data.release());
        return m_count;
    }
    int put(std::unique_ptr<QMimeData> data) override
    {
        // No mark is added here, so isOwn is false for this copy unless the data already carries
        // it.
        m_clipboard->setMimeData(data.release());
        return m_count;
    }

private:
    QClipboard* m_clipboard;
    std::function<std::optional<QString>()> m_frontApp;
    int m_count = 0;
};

}  // namespace

QString Clipboard::ownType()
{
    return QStringLiteral("application/x-quorlen-own");
}

std::unique_ptr<Clipboard> systemClipboard(std::function<std::optional<QString>()> frontApp)
{
    return std::make_unique<SystemClipboard>(std::move(frontApp));
}

}  // namespace quorlen::Platform
