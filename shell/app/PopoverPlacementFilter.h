#pragma once

#include <memory>

#include <QObject>

#include "shell/app/PlacementKeeper.h"

namespace vantor::shell {

// Watches the popovers (the main one, the details) of the whole application and keeps each
// where it placed itself, through the desktop's placing: the program's own moves (and its
// showing) are what it asks for, the window system's reports of a move are what happened.
class PopoverPlacementFilter final : public QObject {
public:
    explicit PopoverPlacementFilter(std::unique_ptr<desktop::WindowPlacing> placing);
    ~PopoverPlacementFilter() override;
    PopoverPlacementFilter(const PopoverPlacementFilter&) = delete;
    PopoverPlacementFilter& operator=(const PopoverPlacementFilter&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<desktop::WindowPlacing> placing_;
    PlacementKeeper keeper_;
};

} // namespace vantor::shell
