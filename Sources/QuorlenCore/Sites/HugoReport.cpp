/*
 * Turns a failed Hugo run, a run that couldn't start or a failed tool lookup into one report, and
 * words that report as a single line, a status line and a text to copy. The three factories start
 * from the same base and then fill in the outcome, the problems and the full text.
 * addRemovedHints() reads the full text and the version, so it belongs after a factory, and it
 * adds to the hints already there. The hints matter to the wording too, since line() looks at them
 * before the problems.
 */
#include "Sites/HugoReport.h"

#include "Sites/HugoLog.h"
#include "Sites/HugoServer.h"
#include "Sites/ShellWord.h"
#include "Text/IcuText.h"

#include <QRegularExpression>

#include <unicode/listformatter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

namespace quorlen {

namespace {

const QString fullError = QStringLiteral("Full error");

// The slash in the comparison makes only whole folder names match: with home "/home/me",
// "/home/me/site" becomes "~/site" but "/home/media" stays as it is. An empty home or "/" shortens
// nothing.
QString abbreviated(const QString& path, const QString& home)
{
    if (home.isEmpty() || home == u"/") return path;
    if (path == home) return QStringLiteral("~");
    if (path.startsWith(home + u'/')) return u'~' + path.mid(home.size());
    return path;
}

HugoReport begun(HugoReport::Source source, const QString& site, const QString& folder,
                 const QDateTime& date, const QString& log, const QString& home)
{
    HugoReport report;
    if (source == HugoReport::Source::preview) {
        report.title = QStringLiteral("Preview couldn't start");
        report.summary = QStringLiteral("Quorlen couldn't start Preview for ") + site;
    } else {
        report.title = QStringLiteral("hugo new couldn't make the post");
        report.summary = QStringLiteral("Quorlen couldn't make a new post for ") + site;
    }
    report.site = site;
    report.folder = abbreviated(folder, home);
    report.date = date;
    report.log = abbreviated(log, home);
    return report;
}

// How to install a tool the login shell did not find: the text and the command to copy.
std::pair<QString, QString> install(const QString& tool)
{
    if (tool == u"jekyll")
        return {QStringLiteral("RubyGems installs it, with Bundler:"),
                QStringLiteral("gem install jekyll bundler")};
    if (tool == u"bundle")
        return {QStringLiteral("RubyGems installs Bundler:"),
                QStringLiteral("gem install bundler")};
    if (tool == u"npx" || tool == u"npm" || tool == u"node")
        return {QStringLiteral("APT installs Node, which brings it:"),
                QStringLiteral("apt-get install nodejs npm")};
    // For a tool not named above, the tool's name doubles as the package name. It is quoted
    // because the command is meant to be pasted into a shell.
    return {QStringLiteral("APT installs it:"),
            QStringLiteral("apt-get install ") + ShellWord::quoted(tool)};
}

// The items joined as the locale writes a list ("a, b, and c" in English).
QString joined(const QStringList& items, const QLocale& locale)
{
    // Qt names the C locale "C", which is no language with list rules, so English stands in for
    // it.
    const QByteArray name =
        locale.language() == QLocale::C ? QByteArray("en") : locale.name().toUtf8();
    // ICU reports errors through status, so the formatted list is used only if both creating the
    // formatter and formatting succeed.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::ListFormatter> formatter(
        icu::ListFormatter::createInstance(icu::Locale(name.constData()), status));
    if (formatter && U_SUCCESS(status)) {
        std::vector<icu::UnicodeString> parts;
        for (const QString& item : items) parts.push_back(IcuText::toIcu(item));
        icu::UnicodeString result;
        formatter->format(parts.data(), static_cast<int32_t>(parts.size()), result, status);
        if (U_SUCCESS(status)) return IcuText::fromIcu(result);
    }
    // Used when ICU fails: a plain English list such as "a, b and c", with one item or none left
    // as it is.
    if (items.size() <= 1) return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           items.last();
}

// Hint texts mark code with backticks, which would be stray characters in plain text.
QString withoutBackticks(QString text)
{
    return text.remove(u'`');
}

}  // namespace

HugoReport HugoReport::failed(Source source, const QString& site, const QString& folder,
                              const std::optional<QString>& command, QStringView output,
                              qint32 status, bool signalled, const QDateTime& date,
                              const QString& log, const std::optional<QString>& version,
                              std::vector<Hint> hints, const QString& home)
{
    HugoReport report = begun(source, site, folder, date, log, home);
    report.command = command;
    report.outcome = QStringLiteral("hugo ") + HugoLog::ending(status, signalled);
    report.ended =
        (signalled ? QStringLiteral("signal %1") : QStringLiteral("exit status %1")).arg(status);
    // A version printed in the output comes from the very run that failed, so it wins over the one
    // passed in.
    const std::optional<QString> printed = HugoServer::version(output);
    report.version = printed ? printed : version;
    report.problems = HugoServer::problems(output, folder);
    report.hints = std::move(hints);
    // addRemovedHints() later searches this same text for removed features.
    report.full = HugoServer::errorText(output);
    report.fullLabel = fullError;
    report.failure = HugoServer::failure(status, output);
    return report;
}

HugoReport HugoReport::unrun(Source source, const QString& site, const QString& folder,
                             const std::optional<QString>& command, const QString& error,
                             const QDateTime& date, const QString& log,
                             const std::optional<QString>& version, const QString& home)
{
    HugoReport report = begun(source, site, folder, date, log, home);
    report.command = command;
    report.version = version;
    report.outcome = QStringLiteral("hugo couldn't run");
    report.ended = QStringLiteral("couldn't run");
    // There is no output to read, so the launch error serves as the only problem and as the full
    // text.
    report.problems = {Problem{std::nullopt, error, std::nullopt}};
    report.full = error;
    report.fullLabel = fullError;
    // Set directly, because a run that didn't start has no status or output to judge by.
    report.failure = HugoServer::Failure::command;
    return report;
}

HugoReport HugoReport::notFound(const HugoLookup& lookup, const QString& site,
                                const QString& folder, const QDateTime& date, const QString& log,
                                const QString& home)
{
    HugoReport report = begun(Source::preview, site, folder, date, log, home);
    const QString name = lookup.tool == u"hugo" ? QStringLiteral("Hugo") : lookup.tool;
    // Quoted the way the lookup itself quotes, so the copy repeats it and nothing more.
    report.command = ShellWord::quoted(lookup.shell) + QStringLiteral(" -l -c ") +
                     ShellWord::quoted(lookup.script());
    report.full = lookup.report().join(u'\n');
    report.fullLabel = QStringLiteral("The search for ") + name;
    // Only the last branch advises an install. A shell that couldn't launch or ran out of time
    // says nothing about whether the tool is there, so those two cases report the shell as the
    // problem.
    if (lookup.launchError) {
        report.outcome = report.ended = QStringLiteral("the login shell couldn't run");
        report.problems = {
            Problem{std::nullopt,
                    QStringLiteral("Your login shell couldn't run, so %1 wasn't found").arg(name),
                    std::nullopt}};
    } else if (lookup.timedOut) {
        report.outcome = report.ended = QStringLiteral("the login shell timed out");
        report.problems = {
            Problem{std::nullopt,
                    QStringLiteral("Your login shell took over %1 s, so %2 wasn't found")
                        .arg(HugoLookup::timeout)
                        .arg(name),
                    std::nullopt}};
    } else {
        report.title = QStringLiteral("Preview needs ") + name;
        report.outcome = report.ended = lookup.tool + QStringLiteral(" wasn't found");
        const auto [text, command] = install(lookup.tool);
        report.hints = {Hint{QStringLiteral("Preview needs ") + name,
                             QStringLiteral("It isn't on your login shell's `PATH`. ") + text,
                             command,
                             {}}};
    }
    return report;
}

void HugoReport::addRemovedHints(
    const std::function<std::vector<Page>(const HugoServer::Removed&)>& pages)
{
    // Takes just the leading number, so "v0.120.4+extended" gives "0.120.4". A version that
    // doesn't begin with "v" and a digit leaves the phrase empty, and the hint then names only the
    // version that removed the feature.
    static const QRegularExpression installed(QStringLiteral(R"(^v(\d+(?:\.\d+)*))"),
                                              QRegularExpression::UseUnicodePropertiesOption);
    QString phrase;
    if (version) {
        const QRegularExpressionMatch match = installed.match(*version);
        if (match.hasMatch())
            phrase = QStringLiteral(", and this computer has Hugo ") + match.captured(1);
    }
    for (const HugoServer::Removed& feature : HugoServer::removedIn(full)) {
        Hint hint;
        // For a feature "foo" removed in "0.140.0" and an installed "v0.150.1", this reads "`foo`
        // was removed in Hugo 0.140.0, and this computer has Hugo 0.150.1."
        hint.text = u'`' + feature.name + u'`' +
                    (feature.isFrontMatter ? QStringLiteral(" in front matter") : QString()) +
                    QStringLiteral(" was removed in Hugo ") + feature.version + phrase + u'.';
        // The page search runs only for front-matter features, so the other hints carry no pages
        // and no count.
        if (feature.isFrontMatter) {
            hint.pages = pages(feature);
            const size_t count = hint.pages.size();
            if (count == 0)
                hint.text += QStringLiteral(
                    " No page in the site's content sets it, so it may come from a theme.");
            else if (count == 1)
                hint.text += QStringLiteral(" 1 page uses it:");
            else
                hint.text += QStringLiteral(" %1 pages use it:").arg(count);
        }
        hints.push_back(std::move(hint));
    }
}

std::optional<HugoReport::Hint> HugoReport::Hint::emptyThemes(const std::vector<Theme>& themes,
                                                              const QLocale& locale)
{
    if (themes.empty()) return std::nullopt;
    std::vector<Theme> submodules;
    std::vector<Theme> folders;
    // Each theme lands in exactly one list. As themes isn't empty here, an empty submodules list
    // means that folders has at least one entry, which the wording below relies on.
    for (const Theme& theme : themes) (theme.isSubmodule ? submodules : folders).push_back(theme);
    auto names = [&](const std::vector<Theme>& list) {
        QStringList items;
        for (const Theme& theme : list)
            items << QStringLiteral("\u201C") + theme.name + QStringLiteral("\u201D");
        return joined(items, locale);
    };
    auto paths = [&](const std::vector<Theme>& list) {
        QStringList items;
        for (const Theme& theme : list) items << u'`' + theme.path + u'`';
        return joined(items, locale);
    };
    Hint hint;
    // Submodules take the headline when both kinds occur, because they are the ones a command can
    // fill. The empty folders are then still named in the text.
    if (!submodules.empty()) {
        hint.line =
            submodules.size() == 1
                ? QStringLiteral("Theme %1 isn\u2019t checked out").arg(names(submodules))
                : QStringLiteral("Themes %1 aren\u2019t checked out").arg(names(submodules));
        hint.command = QStringLiteral("git submodule update --init");
    } else {
        hint.line = folders.size() == 1
                        ? QStringLiteral("Theme %1 has an empty folder").arg(names(folders))
                        : QStringLiteral("Themes %1 have empty folders").arg(names(folders));
    }
    // Folders come first so that the submodule sentence, which ends in a colon, is last and leads
    // straight into the command.
    QStringList parts;
    if (!folders.empty())
        parts << paths(folders) + (folders.size() == 1 ? QStringLiteral(" is empty.")
                                                       : QStringLiteral(" are empty."));
    if (!submodules.empty())
        parts << paths(submodules) +
                     (submodules.size() == 1
                          ? QStringLiteral(
                                " is empty. It\u2019s a git submodule, and this fetches it:")
                          : QStringLiteral(" are empty. They\u2019re git submodules, and this "
                                           "fetches them:"));
    hint.text = parts.join(u' ');
    return hint;
}

QString HugoReport::line() const
{
    // The first hint with a line of its own wins, then the last problem's headline or, without
    // one, its text, and at the end the title. Hints without a line are skipped, so hints from
    // addRemovedHints() don't displace the problem.
    for (const Hint& hint : hints)
        if (hint.line) return *hint.line;
    if (!problems.empty()) return problems.back().headline.value_or(problems.back().text);
    return title;
}

QString HugoReport::plainLine() const
{
    return withoutBackticks(line());
}

QString HugoReport::meta(const QString& clock) const
{
    QStringList parts;
    // The count needs both a failure and at least one problem. Two problems give "2 errors · hugo
    // exited with status 1 · 14:05"; without a failure the text starts at the outcome.
    if (failure && !problems.empty())
        parts << (problems.size() == 1 ? QStringLiteral("1 error")
                                       : QStringLiteral("%1 errors").arg(problems.size()));
    parts << outcome << clock;
    return parts.join(QStringLiteral(" \u00B7 "));
}

QString HugoReport::copyText(const QString& clock) const
{
    QStringList lines{summary, QStringLiteral("Folder: ") + folder};
    if (command) lines << QStringLiteral("Command: ") + *command;
    if (version) lines << QStringLiteral("Hugo: ") + *version;
    // Uses the short form of the ending, as in "Ended: exit status 1, 14:05".
    lines << QStringLiteral("Ended: ") + ended + QStringLiteral(", ") + clock;
    lines << QStringLiteral("Log: ") + log;
    for (const Hint& hint : hints) {
        lines << QString();
        QString said = QStringLiteral("Hint: ") + withoutBackticks(hint.text);
        // The command shares the line with the hint's text, which may end in a colon that points
        // to it.
        if (hint.command) said += u' ' + *hint.command;
        lines << said;
        for (const Page& page : hint.pages) lines << QStringLiteral("  ") + page.path;
    }
    // The full text goes last because it can run over many lines, and the short facts would be
    // hard to find below it.
    lines << QString() << full;
    return lines.join(u'\n');
}

}  // namespace quorlen
