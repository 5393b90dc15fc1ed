#pragma once

// Measures of how a picture reads on a panel: the picture laid on the panel's colour, the
// relative luminance and contrast ratio of colours (as the web's accessibility guidelines
// define them), and the contrast inside a region of a picture.
#include <algorithm>
#include <cmath>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

namespace vantor::test {

inline double relativeLuminance(QColor color) {
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

inline double contrastRatio(QColor a, QColor b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The picture as a panel of `panel`'s colour shows it, pixel for pixel.
inline QImage onPanel(const QImage& picture, QColor panel) {
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(panel);
    QPainter painter(&out);
    QImage plain = picture;
    plain.setDevicePixelRatio(1);
    painter.drawImage(0, 0, plain);
    return out;
}

// The contrast between the lighter and the darker pixels inside `region`: the ratio of the
// 90th to the 10th percentile of their luminance, so that a few smoothed pixels at the edges
// of strokes do not decide it.
inline double contrastWithin(const QImage& shown, const QRect& region) {
    std::vector<double> luminances;
    const QRect inside = region.intersected(shown.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            luminances.push_back(relativeLuminance(shown.pixelColor(x, y)));
        }
    }
    if (luminances.size() < 2) return 1;
    std::sort(luminances.begin(), luminances.end());
    const double low = luminances[luminances.size() / 10];
    const double high = luminances[luminances.size() * 9 / 10];
    return (high + 0.05) / (low + 0.05);
}

// Of the picture's opaque pixels (alpha 200 and more), how many there are and how many stand
// out from the panel behind them at a contrast of 4.5 to 1 or more.
struct StandingOut {
    int covered = 0;
    int standing = 0;
};

inline StandingOut pixelsStandingOut(const QImage& picture, QColor panel) {
    const QImage shown = onPanel(picture, panel);
    StandingOut result;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixelColor(x, y).alpha() < 200) continue;
            ++result.covered;
            result.standing += contrastRatio(shown.pixelColor(x, y), panel) >= 4.5 ? 1 : 0;
        }
    }
    return result;
}

} // namespace vantor::test
