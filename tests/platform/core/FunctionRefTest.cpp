#include "platform/core/FunctionRef.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

int callTwice(lw::FunctionRef<int(int)> f) { return f(1) + f(2); }

std::string take(lw::FunctionRef<std::string(std::unique_ptr<std::string>)> f) {
    return f(std::make_unique<std::string>("moved"));
}

} // namespace

TEST(FunctionRef, CallsTheCallableItWasGivenWithItsState) {
    int calls = 0;
    auto counting = [&calls](int x) { ++calls; return x * 10; };
    EXPECT_EQ(callTwice(counting), 30);
    EXPECT_EQ(callTwice([](int x) { return -x; }), -3); // a temporary lives through the call
    EXPECT_EQ(calls, 2) << "the lambda itself is called, not a copy of it";

    // A stateful callable keeps its own state across the calls of one use.
    struct Next {
        int n = 0;
        int operator()(int) { return ++n; }
    } next;
    EXPECT_EQ(callTwice(next), 3);
    EXPECT_EQ(next.n, 2);

    // Arguments are passed on as they came, so move-only ones work.
    EXPECT_EQ(take([](std::unique_ptr<std::string> s) { return *s; }), "moved");
}
