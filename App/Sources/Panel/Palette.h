#pragma once

#include "Panel/Tone.h"

#include <QColor>
#include <QRgb>

namespace quorlen {

// The application's named colours. Each resolves for a `Look` when it is drawn, so a change of
// appearance or of the contrast setting needs no rebuilt view, only a repaint.
class Palette {
public:
    enum class Name {
        base,        // background of the panel and of the app's windows
        surface,     // cards and fields
        overlay,     // chips, tags and row backgrounds
        raised,      // the focus card, prompts and offers, the project card
        text,        // primary text
        dim,         // secondary text
        faint,       // tertiary text, hints and placeholders
        edge,        // hairline borders and dividers
        terracotta,  // urgent marks
        clay,        // a category colour
        amber,       // warnings
        moss,        // done and healthy
        oak,         // a category colour
        sage,        // the accent: links, chips, play buttons
        leaf,        // the focus
    };

    // The five accent colours of the About window's stripe, in drawing order.
    struct Stripe {
        QColor moss;
        QColor amber;
        QColor clay;
        QColor terracotta;
        QColor sage;
    };

    static const Tone& tone(Name name);
    static QColor color(Name name, Look look) { return tone(name).resolve(look); }

    static QColor base(Look look) { return color(Name::base, look); }
    static QColor surface(Look look) { return color(Name::surface, look); }
    static QColor overlay(Look look) { return color(Name::overlay, look); }
    static QColor raised(Look look) { return color(Name::raised, look); }
    static QColor text(Look look) { return color(Name::text, look); }
    static QColor dim(Look look) { return color(Name::dim, look); }
    static QColor faint(Look look) { return color(Name::faint, look); }
    static QColor edge(Look look) { return color(Name::edge, look); }
    static QColor terracotta(Look look) { return color(Name::terracotta, look); }
    static QColor clay(Look look) { return color(Name::clay, look); }
    static QColor amber(Look look) { return color(Name::amber, look); }
    static QColor moss(Look look) { return color(Name::moss, look); }
    static QColor oak(Look look) { return color(Name::oak, look); }
    static QColor sage(Look look) { return color(Name::sage, look); }
    static QColor leaf(Look look) { return color(Name::leaf, look); }

    // A bright accent given by its dark value: unchanged in the dark appearance, blended 0.15
    // of the way toward the light background in the light one so it does not glare.
    static QColor bright(QRgb rgb, Look look);
    static Stripe stripe(Look look);

    // The window lights keep the desktop's traffic-light colours in both appearances.
    static QColor closeLight() { return QColor(0xFF, 0x5F, 0x57); }
    static QColor zoomLight() { return QColor(0x28, 0xC8, 0x40); }
    // The cross on the About window's close light while the pointer is on it.
    static QColor closeMark() { return QColor(0x4D, 0x00, 0x00); }
    // The mark drawn on a lit window light under the pointer.
    static QColor lightMark() { return QColor(0, 0, 0, 150); }
    // A window light while the panel is not the active window: its fill and its rim.
    static QColor idleLight(Look look);
    static QColor idleLightRim(Look look);
    // Black at `alpha` of 255: the drop shadows under raised buttons and cards.
    static QColor shadow(int alpha) { return QColor(0, 0, 0, alpha); }
    // Text and marks on the selected accent fill of the settings sidebar.
    static QColor onAccent() { return QColor(0xFF, 0xFF, 0xFF); }
};

}  // namespace quorlen
