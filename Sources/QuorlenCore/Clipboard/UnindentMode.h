#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

namespace quorlen {

// How the unindent transform removes indentation from a copied text.
class UnindentMode {
public:
    enum Value { common, ignoringFirstLine, flush };

    constexpr UnindentMode(Value value = common) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    static constexpr std::array<Value, 3> allCases() { return {common, ignoringFirstLine, flush}; }
    QString toRaw() const;
    static std::optional<UnindentMode> fromRaw(QStringView raw);
    QString title() const;
    // The mode after this one when the chip is clicked again (wraps around).
    UnindentMode next() const;

    // The text with its indentation removed in this mode (tidied, joined with LF).
    QString apply(QStringView text) const;
    // Whether this mode would remove any indentation from the lines.
    bool removes(const QStringList& lines) const;
    bool removes(const std::vector<QStringView>& lines) const;

    // Lines without trailing spaces and tabs, and without empty lines at either end.
    static QStringList tidied(const QStringList& lines);
    // Whether tidying would change the text's lines (a lone final line break set aside).
    static bool untidy(QStringView text);
    // A block copied from the middle of indented text whose first line lost its indentation.
    static bool firstLineAtMargin(const QStringList& lines);
    static bool firstLineAtMargin(const std::vector<QStringView>& lines);
    // Whether tidied() would give the lines back unchanged.
    static bool isTidy(const std::vector<QStringView>& lines);

private:
    static qsizetype indent(QStringView line);
    template <typename Lines>
    static qsizetype shared(const Lines& lines, qsizetype from = 0);
    template <typename Lines>
    bool removesFrom(const Lines& lines) const;
    template <typename Lines>
    static bool atMargin(const Lines& lines);

    Value m_value;
};

}  // namespace quorlen
