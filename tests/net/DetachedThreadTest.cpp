// SPDX-License-Identifier: Apache-2.0
#include "net/DetachedThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

struct Counter {
    std::mutex lock;
    std::condition_variable changed;
    int ran = 0;
};

// Short threads started one after another, each waited for, as a call window's sends are: under
// Wine the threads library's own detached threads stopped starting after a few hundred of them.
TEST(DetachedThreadTest, EachOfManyShortThreadsRuns)
{
    const auto counter = std::make_shared<Counter>();
    for (int started = 1; started <= 3000; ++started) {
        startDetachedThread([counter] {
            std::lock_guard<std::mutex> hold(counter->lock);
            ++counter->ran;
            counter->changed.notify_all();
        });
        std::unique_lock<std::mutex> hold(counter->lock);
        ASSERT_TRUE(counter->changed.wait_for(hold, std::chrono::seconds(30),
                                              [&] { return counter->ran == started; }))
            << "thread " << started << " never ran";
    }
}

}  // namespace
