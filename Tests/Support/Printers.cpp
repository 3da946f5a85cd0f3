/*
 * Prints both types in quotes, which keeps empty values visible in a failure message.
 */
#include "Support/Printers.h"

QT_BEGIN_NAMESPACE

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"' << bytes.toStdString() << '"';
}

QT_END_NAMESPACE
