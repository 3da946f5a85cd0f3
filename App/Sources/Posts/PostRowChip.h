#pragma once

#include "Panel/Palette.h"

#include <QString>
#include <QWidget>

namespace quorlen {

// A small chip on a post's title line (the open-task count, the focus): its text in small
// medium print on a rounded fill, kept at its own size. It takes no clicks: the line it
// stands on does. Assistive technology hears its own label when it has one.
class PostRowChip final : public QWidget {
    Q_OBJECT

public:
    // `fillAlpha` is the opacity the fill colour is drawn at.
    PostRowChip(QString text, Palette::Name colour, Palette::Name fill, double fillAlpha,
                QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    // Where the text's baseline stands from the chip's top.
    int baseline() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    Palette::Name m_colour;
    Palette::Name m_fill;
    double m_fillAlpha;
};

}  // namespace quorlen
