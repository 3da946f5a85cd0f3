#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace quorlen::support {

// A stand-in `hugo` on the login shell's PATH: a temporary home whose profile puts the fake's
// folder first, a site folder and a logs folder. The fake announces its address, and with
// "--fail", "--exit0", "--segv" or "--silent" ends or stays quiet instead, and with "--removed"
// fails on a front-matter key Hugo removed; after the address it prints a broken rebuild round
// once the file "rebuild" appears in the site. "hugo version" prints its version line.
class FakeHugo {
public:
    FakeHugo()
    {
        QDir root(m_dir.path());
        root.mkpath(QStringLiteral("bin"));
        root.mkpath(QStringLiteral("home"));
        root.mkpath(QStringLiteral("site"));
        write(bin() + QStringLiteral("/hugo"), R"sh(#!/bin/sh
if [ "$1" = version ]; then echo "hugo v0.111.3+extended linux/amd64 BuildDate=unknown"; exit 0; fi
port=1313
mode=serve
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port="$2"; shift ;;
    --fail) mode=fail ;;
    --exit0) mode=exit0 ;;
    --segv) mode=segv ;;
    --silent) mode=silent ;;
    --removed) mode=removed ;;
  esac
  shift
done
case "$mode" in
  fail) echo "Start building sites" ; echo "ERROR failed to load config: boom" >&2 ; exit 1 ;;
  exit0) echo "Built in 3 ms" ; exit 0 ;;
  segv) kill -SEGV $$ ;;
  removed) echo "ERROR deprecated: author in front matter was deprecated in Hugo v0.98.0 and subsequently removed." >&2 ; exit 1 ;;
  silent) exec sleep 600 ;;
esac
echo "Web Server is available at http://localhost:$port/ (bind address 127.0.0.1)" >&2
while [ ! -e rebuild ]; do sleep 0.05; done
printf 'Change detected, rebuilding site\nERROR bad shortcode\nTotal in 3 ms\n'
exec sleep 600
)sh",
              true);
        write(home() + QStringLiteral("/.profile"),
              QByteArray("PATH=\"") + bin().toUtf8() + "\":\"$PATH\"\nexport PATH\n", false);
        m_home = qgetenv("HOME");
        qputenv("HOME", home().toUtf8());
    }
    ~FakeHugo() { qputenv("HOME", m_home); }

    QString bin() const { return m_dir.filePath(QStringLiteral("bin")); }
    QString home() const { return m_dir.filePath(QStringLiteral("home")); }
    QString site() const { return m_dir.filePath(QStringLiteral("site")); }
    QString logs() const { return m_dir.filePath(QStringLiteral("logs")); }
    QString script() const { return bin() + QStringLiteral("/hugo"); }

    static void write(const QString& path, const QByteArray& text, bool runnable)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write(text);
        if (runnable) file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_home;
};

}  // namespace quorlen::support
