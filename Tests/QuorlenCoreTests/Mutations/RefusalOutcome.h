#pragma once

#include "Mutations/Refusal.h"

#include <QString>
#include <QStringView>

#include <gtest/gtest.h>

#include <expected>

namespace quorlen {

// The new text of an edit, or its refusal's sentence behind "refused: ", so a table of cases
// can hold both outcomes in one column. Text edits refuse only with a sentence.
inline QString outcome(const std::expected<QString, Refusal>& result)
{
    if (result) return *result;
    EXPECT_TRUE(result.error().isNotApplicable());
    return QStringLiteral("refused: ") + result.error().sentence();
}

inline QString refused(QStringView sentence)
{
    return QStringLiteral("refused: ") + sentence.toString();
}

}  // namespace quorlen
