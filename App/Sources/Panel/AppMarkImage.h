#pragma once

#include <QWidget>

namespace quorlen {

// The app's mark for the widget's appearance, stretched to the widget's whole rectangle: the
// containing layout gives it its size. Dark when the widget's window colour is dark.
class AppMarkImage final : public QWidget {
    Q_OBJECT
public:
    explicit AppMarkImage(QWidget* parent = nullptr);

    // Whether the dark mark shows.
    bool showsDark() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};

}  // namespace quorlen
