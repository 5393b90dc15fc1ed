#pragma once

#include <QPointer>
#include <QWidget>

namespace vantor::shell {

// Takes the clicks of a control that opens a popover one at a time: a click is accepted
// while no popover of an earlier click exists. The popover counts as gone once its window
// object is deleted, whether or not anybody was told of its release, so a popover that
// never reports its release cannot leave the control dead.
class OnePopoverPerClick {
public:
    // Whether a click may open a popover now; when it may, the gate closes until the popover
    // given to `opened` is gone (or, if none is given, until `cancel`).
    bool tryAccept();
    // The popover the accepted click opened.
    void opened(QWidget* popover);
    // The accepted click opened nothing.
    void cancel();

    bool isOpen() const;

private:
    bool accepting_ = false;
    QPointer<QWidget> popover_;
};

} // namespace vantor::shell
