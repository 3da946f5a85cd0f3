#pragma once

#include "Sites/HugoLookup.h"
#include "Sites/HugoServerFailure.h"
#include "Sites/HugoServerRemoved.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

namespace quorlen {

// What the user sees when a site tool fails: a title, a summary, how the run ended, the
// problems read from the tool's output, hints, the log's place and the full error text.
struct HugoReport {
    // Which flow failed.
    enum class Source { preview, newPost };

    struct Problem {
        std::optional<QString> place;  // "path, line n" or "Front matter"
        QString text;
        std::optional<QString> headline;  // a shorter statement used as the report's line
        bool operator==(const Problem&) const = default;
    };

    // A page a hint points to.
    struct Page {
        QString path;
        qsizetype line = 0;
        bool operator==(const Page&) const = default;
    };

    struct Theme {
        QString name;
        QString path;  // relative to the site folder
        bool isSubmodule = false;
    };

    struct Hint {
        std::optional<QString> line;     // a short statement that can stand for the report
        QString text;                    // may hold words in backticks
        std::optional<QString> command;  // a command the user can copy and run
        std::vector<Page> pages;
        bool operator==(const Hint&) const = default;

        // The hint for theme folders that are empty or never fetched; none without themes.
        // Names and paths are listed the way `locale` joins a list.
        static std::optional<Hint> emptyThemes(const std::vector<Theme>& themes,
                                               const QLocale& locale = QLocale());
    };

    QString title;
    QString summary;
    QString site;
    QString folder;  // the home folder written "~"
    std::optional<QString> command;
    std::optional<QString> version;  // "v0.111.3+extended linux/amd64"
    QString outcome;
    QString ended;
    QDateTime date;
    QString log;  // the home folder written "~"
    std::vector<Problem> problems;
    std::vector<Hint> hints;
    QString full;
    QString fullLabel;
    std::optional<HugoServer::Failure> failure;

    // A run that started and ended badly. `folder` and `log` are shortened with `home`.
    static HugoReport failed(Source source, const QString& site, const QString& folder,
                             const std::optional<QString>& command, QStringView output,
                             qint32 status, bool signalled, const QDateTime& date,
                             const QString& log, const std::optional<QString>& version,
                             std::vector<Hint> hints, const QString& home = QDir::homePath());
    // A tool that failed to launch.
    static HugoReport unrun(Source source, const QString& site, const QString& folder,
                            const std::optional<QString>& command, const QString& error,
                            const QDateTime& date, const QString& log,
                            const std::optional<QString>& version,
                            const QString& home = QDir::homePath());
    // A tool the login-shell lookup did not find. Always a preview report.
    static HugoReport notFound(const HugoLookup& lookup, const QString& site, const QString& folder,
                               const QDateTime& date, const QString& log,
                               const QString& home = QDir::homePath());

    // One hint per removed feature named in `full`; `pages` gives the pages that set a removed
    // front-matter key.
    void addRemovedHints(const std::function<std::vector<Page>(const HugoServer::Removed&)>& pages);

    // The report in one line (may hold backticks), and the same without backticks.
    QString line() const;
    QString plainLine() const;
    // "<n> error(s) · outcome · clock"; `clock` is the caller's rendering of `date`.
    QString meta(const QString& clock) const;
    // The report as plain text to copy.
    QString copyText(const QString& clock) const;

    bool operator==(const HugoReport&) const = default;
};

}  // namespace quorlen
