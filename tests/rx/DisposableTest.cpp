#include <gtest/gtest.h>

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Disposable.h"

namespace vantor::rx {
namespace {

TEST(Disposable, runsItsActionOnce) {
    int runs = 0;
    const auto disposable = Disposable::create([&] { ++runs; });
    EXPECT_FALSE(disposable.isDisposed());
    disposable.dispose();
    disposable.dispose();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(disposable.isDisposed());
}

TEST(CompositeDisposable, disposesHeldAndLaterAdded) {
    int runs = 0;
    const CompositeDisposable composite;
    composite.add(Disposable::create([&] { ++runs; }));
    composite.add(Disposable::create([&] { ++runs; }));
    Disposable(composite).dispose();
    EXPECT_EQ(runs, 2);
    composite.add(Disposable::create([&] { ++runs; }));
    EXPECT_EQ(runs, 3);
    composite.dispose();
    EXPECT_EQ(runs, 3);
}

} // namespace
} // namespace vantor::rx
