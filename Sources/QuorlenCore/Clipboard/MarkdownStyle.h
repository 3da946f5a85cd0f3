#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

namespace quorlen {

// The Markdown dialect the markdown transform writes: headings, bullets, emphasis and links
// rewritten into one consistent form, line by line, outside fenced code and code spans.
class MarkdownStyle {
public:
    enum Value { standard, boldHeadings, stars, plainLinks };

    constexpr MarkdownStyle(Value value = standard) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    static constexpr std::array<Value, 4> allCases()
    {
        return {standard, boldHeadings, stars, plainLinks};
    }
    QString toRaw() const;
    static std::optional<MarkdownStyle> fromRaw(QStringView raw);
    QString title() const;

    // The text rewritten in this style, with LF line breaks.
    QString apply(QStringView text) const;

private:
    std::optional<QString> boldLabel(const std::vector<QStringView>& lines, qsizetype index,
                                     const std::vector<bool>& fenced) const;
    QString rewrite(QStringView line) const;
    QString inlineText(QStringView text) const;
    QString spans(QStringView text) const;

    Value m_value;
};

}  // namespace quorlen
