#pragma once

#include <QRgb>

namespace vantor::trayColors {

// The colours of the pictures that trays show. No tray recolours a picture and none says what
// colour its panel is (light, dark, or translucent over the wallpaper), so each picture
// carries its own contrast: dark ink on a light paper, light ink on a dark tile, or light ink
// inside a dark edge. Every pair below reads at a contrast of at least 4.5 to 1.
inline constexpr QRgb paper = 0xffffffff;
inline constexpr QRgb ink = 0xff1f1f1f;
// The sheet's band: a red that stands out from the paper and from a black panel alike.
inline constexpr QRgb header = 0xffc62828;
// The filled square that the date is knocked out of when the background is on.
inline constexpr QRgb tile = 0xff262626;
inline constexpr QRgb lightInk = 0xfff5f5f5;
// The edge around light ink, so that it reads on a light panel too.
inline constexpr QRgb edge = 0xe6141414;
// The birthday's present: a purple box with a yellow ribbon.
inline constexpr QRgb giftBox = 0xff8e24aa;
inline constexpr QRgb giftRibbon = 0xffffd54f;

} // namespace vantor::trayColors
