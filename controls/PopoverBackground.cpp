#include "controls/PopoverBackground.h"

#include <utility>

namespace vantor::controls {

namespace {

SeeThroughCheck& currentCheck() {
    static SeeThroughCheck check;
    return check;
}

} // namespace

int popoverBackgroundAlpha(PopoverMaterial material) {
    switch (material) {
    case PopoverMaterial::contentBackground:
        return 255;
    case PopoverMaterial::sheet:
        return 245;
    case PopoverMaterial::headerView:
        return 232;
    case PopoverMaterial::menu:
        return 214;
    case PopoverMaterial::popover:
        return 192;
    case PopoverMaterial::hudWindow:
        return 166;
    }
    return 255;
}

QColor popoverBackground(PopoverMaterial material, const QPalette& palette, bool seeThrough) {
    QColor tone = palette.color(QPalette::Active,
                                material == PopoverMaterial::contentBackground ? QPalette::Base : QPalette::Window);
    tone.setAlpha(seeThrough ? popoverBackgroundAlpha(material) : 255);
    return tone;
}

SeeThroughCheck setSeeThroughCheck(SeeThroughCheck check) { return std::exchange(currentCheck(), std::move(check)); }

bool canBeSeeThrough() {
    const SeeThroughCheck& check = currentCheck();
    return check ? check() : false;
}

} // namespace vantor::controls
