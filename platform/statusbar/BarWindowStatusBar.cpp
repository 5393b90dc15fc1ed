#include <algorithm>
#include <memory>
#include <vector>

#include <QPointer>

#include "platform/statusbar/BarWindow.h"
#include "platform/statusbar/StatusBar.h"

namespace vantor::statusbar {

namespace {

class BarStatusItem;

// What the bar and its items share; an item may outlive the bar and then shows nothing.
struct Bar {
    explicit Bar(StatusBarOptions barOptions) : options(std::move(barOptions)) {}

    void arrange();

    StatusBarOptions options;
    BarWindow window;
    std::vector<BarStatusItem*> items; // newest first
};

class BarStatusItem final : public StatusItem {
public:
    BarStatusItem(const QString& autosaveName, const std::shared_ptr<Bar>& bar) :
          StatusItem(autosaveName), bar_(bar), widget_(new BarItemWidget(&bar->window)) // owned by the window
    {
        widget_->hide();
        connect(widget_, &BarItemWidget::leftClicked, this, &StatusItem::leftClicked);
        connect(widget_, &BarItemWidget::rightClicked, this, &StatusItem::rightClicked);
        bar->items.insert(bar->items.begin(), this); // a newer item goes left of the older ones
    }

    ~BarStatusItem() override {
        delete widget_.data();
        if (const auto bar = bar_.lock()) {
            std::erase(bar->items, this);
            bar->arrange();
        }
    }

    void setImage(const QImage& image) override {
        if (widget_) {
            widget_->setImage(image);
            showIfWanted();
        }
    }
    void setText(const QString& text) override {
        if (widget_) {
            widget_->setText(text);
            showIfWanted();
        }
    }
    void setWideImage(const QImage& image) override {
        if (widget_) {
            widget_->setWideImage(image);
            showIfWanted();
        }
    }
    void setLength(std::optional<int> length) override {
        length_ = length;
        applyLength();
    }
    void setVisible(bool visible) override {
        wanted_ = visible;
        showIfWanted();
    }
    bool isVisible() const override { return wanted_; }
    QRect screenRect() const override {
        return widget_ && widget_->isVisible() ? QRect(widget_->mapToGlobal(QPoint(0, 0)), widget_->size()) : QRect();
    }
    void setCustomView(QWidget* view) override {
        if (widget_) {
            widget_->setCustomView(view);
            applyLength();
            showIfWanted();
        }
    }

    BarItemWidget* widget() const { return widget_; }

private:
    // A view of its own sizes the item, whatever length came before it: a fixed length would
    // squeeze the view, whose width is where the length comes from, down to nothing.
    void applyLength() {
        if (!widget_) {
            return;
        }
        if (length_ && !widget_->hasCustomView()) {
            widget_->setFixedWidth(std::max(0, *length_));
        } else {
            widget_->setMinimumWidth(0);
            widget_->setMaximumWidth(QWIDGETSIZE_MAX);
        }
    }

    // Shown while wanted and there is something to draw: never an empty slot in the bar.
    void showIfWanted() {
        if (!widget_) {
            return;
        }
        const bool shown = wanted_ && widget_->hasContent();
        if (shown == !widget_->isHidden()) {
            return;
        }
        widget_->setVisible(shown);
        if (const auto bar = bar_.lock()) {
            bar->arrange();
        }
    }

    bool wanted_ = false;
    std::optional<int> length_;
    std::weak_ptr<Bar> bar_;
    QPointer<BarItemWidget> widget_;
};

void Bar::arrange() {
    std::vector<BarStatusItem*> ordered = items;
    if (options.position) {
        std::stable_sort(ordered.begin(), ordered.end(), [this](const BarStatusItem* a, const BarStatusItem* b) {
            return options.position(a->autosaveName()) > options.position(b->autosaveName());
        });
    }
    QList<BarItemWidget*> widgets;
    for (const BarStatusItem* item : ordered) {
        if (item->widget() != nullptr) {
            widgets.append(item->widget());
        }
    }
    window.arrange(widgets);
}

class BarWindowStatusBar final : public StatusBar {
public:
    explicit BarWindowStatusBar(StatusBarOptions options) : bar_(std::make_shared<Bar>(std::move(options))) {}

    std::unique_ptr<StatusItem> makeItem(const QString& autosaveName) override {
        return std::make_unique<BarStatusItem>(autosaveName, bar_);
    }
    QString kind() const override { return QStringLiteral("bar window"); }

private:
    std::shared_ptr<Bar> bar_;
};

} // namespace

std::unique_ptr<StatusBar> makeBarWindowStatusBar(StatusBarOptions options) {
    return std::make_unique<BarWindowStatusBar>(std::move(options));
}

} // namespace vantor::statusbar
