#include "controls/Layout.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>

#include "platform/rx/operators/Creation.h"

namespace vantor::controls {

namespace {

int points(double value) { return static_cast<int>(std::lround(value)); }

// Places the subview at the container's centre whenever either changes size.
class CenterKeeper final : public QObject {
public:
    CenterKeeper(QWidget& container, QWidget& subview, QPoint offset) :
          QObject(&subview), container_(&container), subview_(&subview), offset_(offset) {
        container.installEventFilter(this);
        subview.installEventFilter(this);
        place();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (type == QEvent::Resize || type == QEvent::LayoutRequest || type == QEvent::Show) {
            if (watched == container_ || watched == subview_) {
                place();
            }
        }
        return false;
    }

private:
    void place() {
        if (!container_ || !subview_) {
            return;
        }
        const QSize hint = subview_->sizeHint();
        const QSize size = (hint.isValid() ? hint : subview_->size())
                               .expandedTo(subview_->minimumSize())
                               .boundedTo(subview_->maximumSize());
        const QPoint topLeft((container_->width() - size.width()) / 2 + offset_.x(),
                             (container_->height() - size.height()) / 2 + offset_.y());
        const QRect frame(topLeft, size);
        if (subview_->geometry() != frame) {
            subview_->setGeometry(frame);
        }
    }

    QPointer<QWidget> container_;
    QPointer<QWidget> subview_;
    QPoint offset_;
};

// Sends the hidden flags of a fixed set of widgets whenever one of them changes.
class HiddenWatcher final : public QObject {
public:
    HiddenWatcher(std::vector<QPointer<QWidget>> widgets, rx::Observer<bool> observer) :
          widgets_(std::move(widgets)), observer_(std::move(observer)) {
        for (const auto& widget : widgets_) {
            widget->installEventFilter(this);
        }
        send();
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
            send();
        }
        return false;
    }

private:
    void send() const {
        const bool allHidden = std::all_of(widgets_.begin(), widgets_.end(), [](const QPointer<QWidget>& widget) {
            return !widget || widget->isHidden();
        });
        observer_.onNext(allHidden);
    }

    std::vector<QPointer<QWidget>> widgets_;
    rx::Observer<bool> observer_;
};

} // namespace

QLayout& pinSubview(QWidget& container, QWidget& subview, double inset) {
    if (container.layout() != nullptr) {
        throw std::logic_error("pinSubview: the container already has a layout");
    }
    auto* layout = new QVBoxLayout(&container); // owned by the container
    const int margin = points(inset);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(0);
    layout->addWidget(&subview);
    return *layout;
}

void centerConstraints(QWidget& container, QWidget& subview, double xOffset, double yOffset) {
    if (subview.parentWidget() != &container) {
        subview.setParent(&container);
    }
    new CenterKeeper(container, subview, QPoint(points(xOffset), points(yOffset))); // owned by the subview
}

void replaceArrangedSubviews(QBoxLayout& stack, const std::vector<QWidget*>& views) {
    std::vector<QWidget*> previous;
    while (QLayoutItem* item = stack.takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            previous.push_back(widget);
        }
        delete item; // a taken item belongs to the caller; its widget does not go with it
    }
    for (QWidget* widget : previous) {
        if (std::find(views.begin(), views.end(), widget) == views.end()) {
            widget->hide();
            widget->deleteLater();
        }
    }
    for (QWidget* widget : views) {
        stack.addWidget(widget);
    }
}

rx::Observable<bool> allArrangedSubviewsHidden(QBoxLayout& stack) {
    std::vector<QPointer<QWidget>> widgets;
    for (int index = 0; index < stack.count(); ++index) {
        if (QWidget* widget = stack.itemAt(index)->widget()) {
            widgets.emplace_back(widget);
        }
    }
    return rx::create<bool>([widgets](const rx::Observer<bool>& observer) {
        auto watcher = std::make_shared<HiddenWatcher>(widgets, observer);
        return rx::Disposable::create([watcher]() mutable { watcher.reset(); });
    });
}

} // namespace vantor::controls
