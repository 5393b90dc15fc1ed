#include "core/icons/EdgedPicture.h"

#include <algorithm>
#include <vector>

#include <QColor>
#include <QPainter>

#include "core/icons/TrayColors.h"

namespace vantor {
namespace {

// The coverage grown by `radius` pixels in every direction (a round brush).
QImage grown(const QImage& alpha, int radius) {
    QImage out(alpha.size(), QImage::Format_Alpha8);
    out.fill(0);
    const int w = alpha.width();
    const int h = alpha.height();
    std::vector<std::pair<int, int>> disc;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (dx * dx + dy * dy <= radius * radius + radius) disc.emplace_back(dx, dy);
        }
    }
    for (int y = 0; y < h; ++y) {
        uchar* row = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            int most = 0;
            for (const auto& [dx, dy] : disc) {
                const int sx = x + dx;
                const int sy = y + dy;
                if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                most = std::max<int>(most, alpha.constScanLine(sy)[sx]);
                if (most == 255) break;
            }
            row[x] = static_cast<uchar>(most);
        }
    }
    return out;
}

QImage painted(const QImage& alpha, QRgb color) {
    QImage out = alpha.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(out.rect(), QColor::fromRgba(color));
    return out;
}

} // namespace

QImage edgedPicture(const QImage& mask, int edgeWidth) {
    if (mask.isNull()) {
        return {};
    }
    const int r = std::max(1, edgeWidth);
    // Room for the edge around the picture.
    QImage alpha(mask.width() + 2 * r, mask.height() + 2 * r, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter painter(&alpha);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        QImage plain = mask.convertToFormat(QImage::Format_Alpha8);
        plain.setDevicePixelRatio(1);
        painter.drawImage(r, r, plain);
    }
    QImage out = painted(grown(alpha, r), trayColors::edge);
    {
        QPainter painter(&out);
        painter.drawImage(0, 0, painted(alpha, trayColors::lightInk));
    }
    out.setDevicePixelRatio(mask.devicePixelRatio());
    return out;
}

} // namespace vantor
