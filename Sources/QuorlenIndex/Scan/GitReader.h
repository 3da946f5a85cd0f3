#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace quorlen {

// What a project's git repository says about the project's life, read from the files of its
// .git folder: never runs git, never opens objects or packs, never writes. Every read is
// bounded and every failure gives an empty value.
namespace GitReader {

struct Facts {
    std::optional<QDateTime> lastCommit;  // the newest reflog entry that is work
    std::vector<QDateTime> commits;       // every work entry read, oldest first
    std::optional<QString> branch;        // none when HEAD is detached or unreadable
    std::optional<QString> remote;        // origin's url, without any user info
    qint64 localCommits = 0;              // reflog entries that record a commit
    std::optional<QDateTime> started;     // the first entry; the distant past for a clone

    bool operator==(const Facts&) const = default;
};

// The window of the reflog read for work times and counts, and for the start.
inline constexpr qint64 tailBytes = 65536;
inline constexpr qint64 headBytes = 4096;

Facts facts(const QString& project);
// "host/owner" in lower case, or none for a local remote or one with too few parts.
std::optional<QString> owner(QStringView remote);

// The pieces, exposed for their own tests.
std::optional<QString> gitDirectory(const QString& project);
QString commonDirectory(const QString& gitDirectory);
std::optional<QDateTime> workTime(QStringView line);
std::optional<QDateTime> lastCommit(QStringView reflog);
std::vector<QDateTime> commits(QStringView reflog);
qint64 localCommits(QStringView reflog);
std::optional<QDateTime> started(QStringView reflog);
// The url of [remote "origin"], read as git reads the config (lines end at a line feed, a
// trailing backslash continues the value, the value is unquoted as `configValue` says), with
// its credentials taken out.
std::optional<QString> originURL(QStringView config);
// A config value as git reads what follows the "=": blanks around it dropped, quoted pieces
// joined to the rest ("https:"//h is https://h), the escapes \\ \" \n \t \b read, and a ";"
// or "#" outside quotes starting a comment. None for a value git refuses (a quote left open,
// another escape).
std::optional<QString> configValue(QStringView raw);
// The url without the credentials in front of its host, which must never be stored or shown:
// "user:password@" always, a plain "user@" over http(s), where it is a token. The plain user of
// any other scheme (ssh://git@host/...) is a login name and stays.
QString withoutUserInfo(const QString& url);
// The moment a clone entry starts at.
QDateTime distantPast();

}  // namespace GitReader
}  // namespace quorlen
