// The app's trips as a platform reports them: out of order, doubled, and with handlers that
// change the subscriber list from inside a trip.
#include "platform/AppLifecycle.h"

#include <gtest/gtest.h>

#include <string>

namespace eng {
namespace {

TEST(AppLifecycle, OnlyRealChangesReachTheHandlers) {
    AppLifecycle app;
    std::string heard;
    auto sub = app.subscribe([&](bool background) { heard += background ? 'B' : 'F'; });
    // A return without a trip away (a phone's resume at launch) is nothing.
    EXPECT_FALSE(app.toForeground());
    // A phone sends both will-enter and did-enter: one trip each way.
    EXPECT_TRUE(app.toBackground());
    EXPECT_FALSE(app.toBackground());
    EXPECT_TRUE(app.inBackground());
    EXPECT_TRUE(app.toForeground());
    EXPECT_FALSE(app.toForeground());
    EXPECT_EQ(heard, "BF");
    EXPECT_EQ(app.trips(), 1);
    EXPECT_FALSE(app.inBackground());
}

TEST(AppLifecycle, AHandlerThatUnsubscribesAnotherMidTripSilencesItAtOnce) {
    AppLifecycle app;
    std::string heard;
    AppLifecycle::Subscription second, late;
    auto first = app.subscribe([&](bool) {
        heard += '1';
        second.reset();
        // One subscribed during a trip hears only the next one.
        if (!late) late = app.subscribe([&](bool) { heard += 'L'; });
    });
    second = app.subscribe([&](bool) { heard += '2'; });
    auto third = app.subscribe([&](bool) { heard += '3'; });
    app.toBackground();
    EXPECT_EQ(heard, "13");
    app.toForeground();
    EXPECT_EQ(heard, "1313L");
    EXPECT_FALSE(second);
}

TEST(AppLifecycle, AGoneSubscriptionHearsNothingAndMayOutliveTheLifecycle) {
    AppLifecycle::Subscription outlives;
    int calls = 0;
    {
        AppLifecycle app;
        {
            auto sub = app.subscribe([&](bool) { ++calls; });
        }
        outlives = app.subscribe([&](bool) { ++calls; });
        app.toBackground();
        EXPECT_EQ(calls, 1);
    }
    EXPECT_FALSE(outlives);
    outlives.reset();
}

}  // namespace
}  // namespace eng
