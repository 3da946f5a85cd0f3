#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace quorlen {

// The desktop's accessibility settings the interface follows: reduced motion and increased
// contrast. They are read from GNOME's settings where those exist ("enable-animations" off is
// reduced motion, "high-contrast" on is increased contrast) and are off elsewhere. They are read
// once at construction and again whenever the application's palette changes, which is how a
// desktop announces a change of theme or contrast.
class Accessibility final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY changed)
    Q_PROPERTY(bool increaseContrast READ increaseContrast NOTIFY changed)

public:
    struct Settings {
        bool reduceMotion = false;
        bool increaseContrast = false;

        friend bool operator==(const Settings&, const Settings&) = default;
    };

    // Reads one desktop setting by schema and key: its printed value ("true", "false"), or none
    // when the desktop has no such setting.
    using Reader = std::function<std::optional<QString>(const QString& schema, const QString& key)>;

    explicit Accessibility(Reader reader = gsettings(), QObject* parent = nullptr);

    bool reduceMotion() const { return m_settings.reduceMotion; }
    bool increaseContrast() const { return m_settings.increaseContrast; }
    Settings settings() const { return m_settings; }

    // Reads the settings again; `changed` when they differ.
    void reread();

    static Settings read(const Reader& reader);
    // The `gsettings` tool, when it is installed.
    static Reader gsettings();

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Reader m_reader;
    Settings m_settings;
};

}  // namespace quorlen
