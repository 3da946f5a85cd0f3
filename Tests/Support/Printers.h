#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>

// Readable Qt values in test failures. GoogleTest finds these by argument-dependent lookup,
// so they live in Qt's namespace (the global one unless Qt was built with its own).
QT_BEGIN_NAMESPACE
void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QByteArray& bytes, std::ostream* out);
QT_END_NAMESPACE
