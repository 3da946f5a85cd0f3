#pragma once

#include "Preview/PreviewLog.h"
#include "Sites/HugoRebuilds.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QUrl>

#include <mutex>
#include <optional>

namespace quorlen {

// One preview run's reader of the server's two output streams: it copies the output into the
// log up to the run's limit, keeps the last part of each stream for failure reports, finds the
// address the server announces and follows its rebuild rounds. Safe to use from the pipe
// readers and the interface thread at once.
class ServerOutput {
public:
    struct Read {
        std::optional<QUrl> address;
        bool roundEnded = false;
    };
    enum class Settled { unchanged, clean, broke };
    struct Settlement {
        Settled outcome = Settled::unchanged;
        QStringList errors;
    };

    // How many characters of each stream are kept.
    static constexpr qsizetype kept = 8000;

    explicit ServerOutput(PreviewLog& log);

    Read append(QByteArrayView data, bool isError);
    Settlement settle();

    // The server address one line announces, from any site tool's address line.
    static std::optional<QUrl> serverAddress(QStringView line);

    QString output() const;
    QString errors() const;

private:
    bool rebuild(const QString& text, bool isError);

    mutable std::mutex m_lock;
    PreviewLog& m_log;
    qsizetype m_written = 0;
    QString m_output;
    QString m_errors;
    bool m_found = false;
    qsizetype m_checked[2] = {0, 0};  // where each stream's unread lines begin
    QString m_partial[2];
    QStringDecoder m_decoders[2];
    HugoRebuilds m_rebuilds;
};

}  // namespace quorlen
