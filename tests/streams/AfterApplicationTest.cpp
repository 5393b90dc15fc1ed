#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/rx/DisposeBag.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/operators/Scheduling.h"
#include "platform/rx/qt/Bind.h"
#include "platform/rx/qt/MainAsyncScheduler.h"
#include "platform/rx/qt/MainScheduler.h"

namespace vantor {
namespace {

using namespace std::chrono_literals;

// Quitting while an answer is on its way to the main loop: everything after the application
// object is gone is a harmless no-op. Its own binary, since it ends the application object.
TEST(AfterTheApplication, schedulingAndDisposingDoNothingAndThrowNothing) {
    rx::PublishSubject<int> answers;
    auto view = std::make_unique<QObject>();
    int shown = 0;
    rx::Disposable delayed;
    {
        int argc = 1;
        char name[] = "after_application_tests";
        char* argv[] = {name, nullptr};
        QCoreApplication application(argc, argv);
        rx::qt::bind(answers, view.get(), [&](int) { ++shown; });
        delayed = rx::MainScheduler::instance()->scheduleAfter(1h, [&] { ++shown; });
    }
    int ran = 0;
    {
        rx::DisposeBag bag;
        std::thread([&] { answers.onNext(1); }).join();
        answers.onNext(2);
        rx::MainScheduler::instance()->scheduleNow([&] { ++ran; }).disposedBy(bag);
        rx::MainAsyncScheduler::instance()->scheduleNow([&] { ++ran; }).disposedBy(bag);
        rx::MainScheduler::instance()->scheduleAfter(1ms, [&] { ++ran; }).disposedBy(bag);
        (answers | rx::observeOn(rx::MainScheduler::instance())).subscribe([&](int) { ++ran; }).disposedBy(bag);
        answers.onNext(3);
        delayed.dispose();
    } // the bag disposes here, in a noexcept destructor
    view.reset();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(ran, 0);
}

} // namespace
} // namespace vantor
