#include "core/services/ScreenProvider.h"

#include <chrono>
#include <memory>

#include <QGuiApplication>
#include <QObject>
#include <QScreen>

#include "platform/rx/operators/Creation.h"
#include "platform/rx/operators/Debounce.h"
#include "platform/rx/operators/Filtering.h"
#include "platform/rx/operators/ShareReplay.h"
#include "platform/rx/operators/Transform.h"

namespace vantor {
namespace {

void watchGeometry(QObject& context, QScreen* screen, const rx::Observer<rx::Unit>& observer) {
    QObject::connect(screen, &QScreen::availableGeometryChanged, &context, [observer] { observer.onNext(rx::unit); });
}

} // namespace

ScreenProvider::ScreenProvider(rx::Observable<rx::Unit> screenChanges, ScreenReader mainScreen,
                               rx::SchedulerPtr mainScheduler)
    : screenObservable_(screenChanges | rx::debounce(std::chrono::milliseconds(1), std::move(mainScheduler)) |
                        rx::startWith(rx::unit) |
                        rx::compactMap([mainScreen = std::move(mainScreen)](rx::Unit) { return mainScreen(); }) |
                        rx::shareReplay()) {}

std::optional<Screen> ScreenProvider::primaryScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return std::nullopt;
    }
    return Screen{screen->availableGeometry(), false};
}

rx::Observable<rx::Unit> ScreenProvider::qtScreenChanges() {
    return rx::create<rx::Unit>([](const rx::Observer<rx::Unit>& observer) {
        // Every connection hangs on this object; deleting it ends them all.
        auto context = std::make_shared<QObject>();
        const auto signal = [observer] { observer.onNext(rx::unit); };
        auto* app = qGuiApp;
        if (app == nullptr) {
            return rx::Disposable();
        }
        QObject::connect(app, &QGuiApplication::primaryScreenChanged, context.get(), signal);
        QObject::connect(app, &QGuiApplication::screenRemoved, context.get(), signal);
        QObject::connect(app, &QGuiApplication::screenAdded, context.get(),
                         [observer, raw = context.get()](QScreen* screen) {
                             watchGeometry(*raw, screen, observer);
                             observer.onNext(rx::unit);
                         });
        for (QScreen* screen : QGuiApplication::screens()) {
            watchGeometry(*context, screen, observer);
        }
        return rx::Disposable::create([context]() mutable { context.reset(); });
    });
}

} // namespace vantor
