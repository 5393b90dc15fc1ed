#include "controls/Palette.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPalette>

namespace vantor::controls {

QColor systemColor(SystemColor color) {
    const QPalette palette = QApplication::palette();
    switch (color) {
    case SystemColor::accent:
        return palette.color(QPalette::Highlight);
    case SystemColor::label:
        return palette.color(QPalette::WindowText);
    case SystemColor::secondaryLabel:
        return palette.color(QPalette::PlaceholderText);
    case SystemColor::tertiaryLabel: {
        QColor dimmed = palette.color(QPalette::PlaceholderText);
        dimmed.setAlphaF(dimmed.alphaF() * 0.6f);
        return dimmed;
    }
    case SystemColor::headerText:
        return palette.color(QPalette::WindowText);
    case SystemColor::green:
        return QColor(0x34, 0xc7, 0x59);
    case SystemColor::orange:
        return QColor(0xff, 0x95, 0x00);
    case SystemColor::red:
        return QColor(0xff, 0x3b, 0x30);
    }
    return palette.color(QPalette::WindowText);
}

void setTitleColor(QAbstractButton& button, std::optional<QColor> color) {
    QPalette palette = button.palette();
    const QPalette defaults = QApplication::palette(&button);
    for (const auto role : {QPalette::ButtonText, QPalette::WindowText}) {
        if (color) {
            palette.setColor(role, *color);
        } else {
            for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                palette.setBrush(group, role, defaults.brush(group, role));
            }
        }
    }
    button.setPalette(palette);
}

} // namespace vantor::controls
