/*
 * Checks that the light and dark marks load, that an unknown name gives an empty mark, and that
 * AppMarkImage chooses its look by its palette's window colour.
 */
#include "Panel/AppMark.h"
#include "Panel/AppMarkImage.h"

#include <QPalette>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

TEST(AppMark, bothMarksComeWithTheApp)
{
    EXPECT_FALSE(AppMark::light().isNull());
    EXPECT_FALSE(AppMark::dark().isNull());
    EXPECT_FALSE(AppMark::forLook(true).pixmap(QSize(32, 32)).isNull());
}

TEST(AppMark, aMissingImageIsAnEmptyMark)
{
    EXPECT_TRUE(AppMark::load("IconMark-sepia").isNull());
}

TEST(AppMarkImage, followsTheWindowColour)
{
    AppMarkImage image;
    QPalette palette = image.palette();
    palette.setColor(QPalette::Window, QColor(0x29, 0x25, 0x20));
    image.setPalette(palette);
    EXPECT_TRUE(image.showsDark());

    // The same widget goes from dark to light, so the choice has to be made again when the palette
    // changes, not just once at construction.
    palette.setColor(QPalette::Window, QColor(0xF6, 0xF1, 0xEA));
    image.setPalette(palette);
    EXPECT_FALSE(image.showsDark());
}

}  // namespace
