#pragma once

#include <QString>

namespace quorlen {
namespace HugoServer {

// A feature the installed Hugo says it removed.
struct Removed {
    QString name;                // a template function, a method or a front-matter key
    bool isFrontMatter = false;  // Hugo said it is a front-matter key
    QString version;             // the version that deprecated it, major.minor ("0.124")
    bool operator==(const Removed&) const = default;
};

}  // namespace HugoServer
}  // namespace quorlen
