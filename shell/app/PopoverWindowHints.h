#pragma once

#include <QObject>

namespace vantor::shell {

// Keeps every popover of the application (the main one, the details) out of task bars and
// pagers: each is marked before it maps, at every showing.
class PopoverWindowHints final : public QObject {
public:
    PopoverWindowHints();
    ~PopoverWindowHints() override;
    PopoverWindowHints(const PopoverWindowHints&) = delete;
    PopoverWindowHints& operator=(const PopoverWindowHints&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace vantor::shell
