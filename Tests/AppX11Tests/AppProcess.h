#pragma once

#include "Model/Library.h"
#include "Model/ServiceEngine.h"
#include "Shell/SingleCopy.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace quorlen::x11 {

inline constexpr int patience = 15000;  // ms the app may take to come up under a sanitizer

// Small drivers of outside programs for the tests that work the app with xdotool.
namespace shell {

// A program's standard output, trimmed; waits at most 10 s for it to end.
inline QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The mapped window whose name matches the pattern, empty when there is none.
inline QString mapped(const QString& pattern)
{
    return run("xdotool", {"search", "--onlyvisible", "--name", pattern}).section('\n', 0, 0);
}

inline void xdotool(const QStringList& arguments)
{
    QProcess::execute("xdotool", arguments);
}

}  // namespace shell

// The keycodes the X server holds down, listed; empty when none is.
inline QString heldKeys()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return {};
    xcb_connection_t* connection = x11->connection();
    std::unique_ptr<xcb_query_keymap_reply_t, decltype(&std::free)> keymap(
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr), &std::free);
    if (!keymap) return {};
    QStringList held;
    for (int code = 0; code < 256; ++code)
        if (keymap->keys[code / 8] & (1 << (code % 8))) held << QString::number(code);
    return held.join(' ');
}

// The real `quorlen` binary over a home folder of its own, whose index already watches a folder
// "work" holding a project "ship" (a git folder) with one open #p0 task on line 3 of TODO.md.
class AppProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        placeFolders();
        if (HasFatalFailure()) return;
        for (const QString& folder : {home, runtime, work + "/ship/.git"})
            ASSERT_TRUE(QDir().mkpath(folder));
        ::chmod(QFile::encodeName(runtime).constData(), 0700);
        put(work + "/ship/.git/HEAD", "ref: refs/heads/main\n");
        put(work + "/ship/TODO.md", "# Ship\n\n- [ ] ship #p0\n- [ ] write the notes\n");
        seed();
    }

    // The binary under test and the temporary folders each test's app lives in.
    void placeFolders()
    {
        binary = qEnvironmentVariable("QUORLEN_BINARY");
        ASSERT_FALSE(binary.isEmpty()) << "QUORLEN_BINARY is not set";
        ASSERT_TRUE(dir.isValid());
        home = dir.filePath("home");
        runtime = dir.filePath("run");
        work = dir.filePath("work");
    }

    void TearDown() override
    {
        // A key the test's input left down would be repeated into the next test's app, into
        // whatever control has its keyboard.
        EXPECT_TRUE(QTest::qWaitFor([] { return heldKeys().isEmpty(); }, 2000))
            << "keys left down on the X server: " << heldKeys().toStdString();
        for (auto& process : processes)
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(patience);
            }
    }

    static void put(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QString dataFolder() const { return home + "/.local/share/Quorlen/Quorlen"; }
    QString socket() const { return runtime + "/quorlen-" + QString::number(::getuid()); }

    // The test-only seeding: the app's own library adds the folder to the index in the app's
    // data folder, and stops, as a first run of the app would have.
    void seed()
    {
        Library library(LibraryPaths{dataFolder(), false}, Clock::system(),
                        ServiceEngine::factory(Clock::system()), Library::System{});
        library.start(IndexSettings({}, true, 30, {}, {}, "REFERENCE.md", true, {}, {}, {}, {}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !library.catchingUp(); }, patience));
        library.add({QUrl::fromLocalFile(work)}, false, std::nullopt);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto snapshot = library.snapshot();
                return snapshot && !snapshot->items().empty();
            },
            patience));
        auto stopped = library.stop();
        ASSERT_TRUE(QTest::qWaitFor([&] { return stopped.isFinished(); }, patience));
    }

    // A folder put before the rest of the app's PATH: stand-ins for the tools it runs.
    QString pathFirst;

    QProcess& launch(const QStringList& arguments = {})
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home);
        environment.insert("XDG_DATA_HOME", home + "/.local/share");
        environment.insert("XDG_CONFIG_HOME", home + "/.config");
        environment.insert("XDG_CACHE_HOME", home + "/.cache");
        environment.insert("XDG_RUNTIME_DIR", runtime);
        environment.insert("QT_QPA_PLATFORM", "xcb");
        if (!pathFirst.isEmpty())
            environment.insert("PATH", pathFirst + ":" + environment.value("PATH"));
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(binary, arguments);
        EXPECT_TRUE(process->waitForStarted(patience));
        processes.push_back(std::move(process));
        return *processes.back();
    }

    // The running copy's answer to "status"; empty when it does not answer.
    QJsonObject status() const
    {
        const auto answer = SingleCopy::ask(socket(), {false, true, {}}, 2000);
        if (!answer) return {};
        return QJsonDocument::fromJson(*answer).object();
    }

    // Runs one statement on the app's index; `notNull`: whether its first row's first column
    // holds a value. Returns the statement's first step's code.
    int sql(const char* text, bool* notNull = nullptr) const
    {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(dataFolder() + "/index.sqlite").constData(), &db,
                            SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return SQLITE_ERROR;
        }
        sqlite3_stmt* statement = nullptr;
        int code = sqlite3_prepare_v2(db, text, -1, &statement, nullptr);
        if (code == SQLITE_OK) code = sqlite3_step(statement);
        if (notNull && code == SQLITE_ROW)
            *notNull = sqlite3_column_type(statement, 0) != SQLITE_NULL;
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return code;
    }

    bool becomes(const std::function<bool(const QJsonObject&)>& test) const
    {
        return QTest::qWaitFor([&] { return test(status()); }, patience);
    }

    // Starts the app and waits until it has its first snapshot.
    QProcess& launchReady()
    {
        QProcess& app = launch();
        EXPECT_TRUE(becomes([](const QJsonObject& s) {
            return s["snapshot"].toBool() && !s["catchingUp"].toBool();
        })) << "the app did not come up";
        return app;
    }

    void runSecond(const QStringList& arguments)
    {
        QProcess& second = launch(arguments);
        ASSERT_TRUE(second.waitForFinished(patience));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
    }

    QTemporaryDir dir;
    QString binary, home, runtime, work;
    std::vector<std::unique_ptr<QProcess>> processes;
};

}  // namespace quorlen::x11
