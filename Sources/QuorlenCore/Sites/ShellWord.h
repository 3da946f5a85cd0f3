#pragma once

#include <QString>
#include <QStringView>

namespace quorlen {

// Quoting for the few values that must be placed in text a shell reads (the login-shell
// lookup script and the copyable command that repeats it).
namespace ShellWord {

// The word as the shell must see it: left bare when made only of characters no shell treats
// specially (ASCII letters, digits and "@%+=:,./_-"), otherwise wrapped in single quotes, each
// single quote inside written '\''. The empty word is ''.
QString quoted(QStringView word);

}  // namespace ShellWord
}  // namespace quorlen
