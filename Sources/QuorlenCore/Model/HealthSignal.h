#pragma once

#include "Text/JsonValue.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <expected>
#include <optional>
#include <variant>

namespace quorlen {

// One finding about a project's health, with the tone the interface colours it in.
class HealthSignal {
public:
    enum class Tone { healthy, attention, suggestion };

    // The project's last activity and whether it lies further back than the threshold.
    struct Recency {
        QDateTime lastActivity;
        bool stale = false;
        bool operator==(const Recency&) const = default;
    };
    // A document (the caller's text, such as a path) reviewed well before the last activity.
    struct DocDrift {
        QString doc;
        QDateTime reviewed;
        QDateTime lastActivity;
        bool operator==(const DocDrift&) const = default;
    };
    // Conventional setup files the project lacks: upper-case base names, in table order.
    struct MissingSetup {
        QStringList files;
        bool operator==(const MissingSetup&) const = default;
    };
    using Value = std::variant<Recency, DocDrift, MissingSetup>;

    HealthSignal(Recency recency) : value(std::move(recency)) {}
    HealthSignal(DocDrift drift) : value(std::move(drift)) {}
    HealthSignal(MissingSetup missing) : value(std::move(missing)) {}

    Value value;

    Tone tone() const;

    // {"<case>": {<labelled values>}}; moments as ISO 8601 UTC text with milliseconds.
    JsonValue toJson() const;
    static std::expected<HealthSignal, QString> fromJson(const JsonValue& json);

    bool operator==(const HealthSignal& other) const = default;
};

size_t qHash(const HealthSignal& signal, size_t seed = 0);
inline size_t qHash(HealthSignal::Tone tone, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(tone), seed);
}

// Default thresholds, the setup-file table and the factories that decide whether a signal
// arises. A day here is exactly 86,400 seconds: no calendar or zone is consulted.
namespace Health {

inline constexpr int defaultStaleDays = 30;
inline constexpr int defaultDriftDays = 30;
inline constexpr std::array<QStringView, 4> conventionalFiles{u"README", u"LICENSE", u"CHANGELOG",
                                                              u"CLAUDE"};

// Always a recency signal: stale when more than the threshold lies between then and now.
HealthSignal recency(const QDateTime& lastActivity, const QDateTime& now,
                     qint64 thresholdDays = defaultStaleDays);
// A drift signal when more than the threshold lies between the review and the last activity.
std::optional<HealthSignal> docDrift(const QString& doc, const QDateTime& reviewed,
                                     const QDateTime& lastActivity,
                                     qint64 thresholdDays = defaultDriftDays);
// The conventional files none of the given plain file names stands for, if any.
std::optional<HealthSignal> missingSetup(const QStringList& fileNames);

}  // namespace Health

}  // namespace quorlen
