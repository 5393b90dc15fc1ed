#include "platform/desktop/QtScreens.h"

#include <memory>

#include <QGuiApplication>
#include <QObject>
#include <QScreen>

#include "platform/rx/operators/Creation.h"

namespace vantor::qtscreens {
namespace {

void watchGeometry(QObject& context, QScreen* screen, const rx::Observer<rx::Unit>& observer) {
    QObject::connect(screen, &QScreen::availableGeometryChanged, &context, [observer] { observer.onNext(rx::unit); });
}

} // namespace

std::optional<Screen> keyScreen(const Anchor& anchor) {
    const QScreen* screen = nullptr;
    if (anchor) {
        if (const auto point = anchor()) screen = QGuiApplication::screenAt(*point);
    }
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return std::nullopt;
    return Screen{screen->availableGeometry(), false};
}

rx::Observable<rx::Unit> screenChanges() {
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

} // namespace vantor::qtscreens
