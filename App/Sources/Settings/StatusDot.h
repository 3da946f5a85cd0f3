#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace quorlen {

// A coloured dot and a word for the state of an integration or a folder: filled and green for
// on, filled and amber (the word too) for a warning, hollow and dim for off. The detail, or the
// word without one, is its tooltip; the detail is what a screen reader adds.
class StatusDot final : public QWidget {
    Q_OBJECT
public:
    enum class Kind { on, warn, off };

    StatusDot(Kind kind, const QString& word, std::optional<QString> detail = std::nullopt,
              QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
    QString m_word;
};

}  // namespace quorlen
