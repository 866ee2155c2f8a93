// The local analytics SDK: its event log, and the dependency check whose continuation must
// come back on the main thread inside a frame, as the game's start-up step expects.
#include "platform/sdk/Analytics.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "EngineHarness.h"
#include "platform/MainThreadQueue.h"

namespace enginetest {
namespace {

using Clock = std::chrono::system_clock;

// Fractional seconds since the system clock's epoch, the scale on which the tests compare each
// event's "time".
double nowSeconds() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// A file that can't be opened gives an empty list, because the first getline already fails. Lines
// come back without their newline.
std::vector<std::string> linesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Waits (bounded) until a worker has posted to the queue.
bool waitForPost(const eng::MainThreadQueue& q) {
    // Gives up after 5000 sleeps of 1 ms, so at least five seconds. It only looks at the queue and
    // never drains it, so the posted work is still there for the caller to run.
    for (int i = 0; i < 5000 && q.empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !q.empty();
}

class AnalyticsEvents : public EngineTest {
  protected:
    fs::path eventsFile() const { return scratch() / "data" / "analytics.jsonl"; }
};

TEST_F(AnalyticsEvents, LogEventAppendsOneJsonLineEach) {
    {
        // The inner scope closes the stream, so this line is on disk before the SDK appends. An
        // SDK that truncated the file would lose it and leave two lines instead of three.
        std::ofstream old(eventsFile());
        old << "{\"time\": 1.0, \"event\": \"from an earlier run\"}\n";
    }
    double before = nowSeconds();
    engine().analytics().logEvent("level_start");
    // The quotes and the newline must be escaped in the file. A raw newline would split this event
    // over two lines and make the count 4.
    engine().analytics().logEvent("say \"hi\"\nand go");
    double after = nowSeconds();

    auto lines = linesOf(eventsFile());
    ASSERT_EQ(lines.size(), 3u) << "appended, one line per event";
    EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "from an earlier run");
    const char* names[] = {"level_start", "say \"hi\"\nand go"};
    for (size_t i = 1; i < 3; ++i) {
        // With exceptions off, a malformed line parses to a discarded value, which fails the
        // is_object check and prints the line instead of throwing.
        auto j = nlohmann::json::parse(lines[i], nullptr, false);
        ASSERT_TRUE(j.is_object()) << lines[i];
        EXPECT_EQ(j.size(), 2u) << lines[i];
        EXPECT_EQ(j["event"], names[i - 1]);
        ASSERT_TRUE(j["time"].is_number()) << lines[i];
        double t = j["time"].get<double>();
        // A second of slack on each side leaves room for a coarser timestamp than the one taken
        // here.
        EXPECT_GE(t, before - 1.0);
        EXPECT_LE(t, after + 1.0);
    }
    EXPECT_EQ(engine().analytics().eventsLogged(),
              (std::vector<std::string>{"level_start", "say \"hi\"\nand go"}));
}

TEST_F(AnalyticsEvents, DependencyCheckContinuesOnTheMainThreadInALaterFrame) {
    // Three frames first give the frame counter a known value, so a continuation run by the next
    // frame must read 4.
    frames(3);
    bool called = false;
    std::thread::id ranOn;
    long long ranInFrame = -1;
    eng::DependencyStatus status = eng::DependencyStatus::UnavailableOther;
    engine().analytics().checkAndFixDependencies([&](eng::DependencyStatus s) {
        called = true;
        ranOn = std::this_thread::get_id();
        ranInFrame = engine().time().frameCount();
        status = s;
    });
    // This holds even when the worker has already answered, since the answer sits in the queue
    // until a frame runs it.
    EXPECT_FALSE(called) << "the check is asynchronous";
    // Without this wait the single frame below could pass before the worker has posted, and the
    // continuation would not have run yet.
    ASSERT_TRUE(waitForPost(engine().mainThread())) << "the worker never answered";
    EXPECT_FALSE(called) << "the answer waits for the frame loop";
    frames(1);
    ASSERT_TRUE(called);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(ranInFrame, 4);
    EXPECT_EQ(status, eng::DependencyStatus::Available);
    EXPECT_EQ(static_cast<int>(status), 0);
}

TEST_F(AnalyticsEvents, ForcedStatusReachesTheContinuation) {
    engine().analytics().forceStatus(eng::DependencyStatus::UnavailableUpdating);
    std::vector<eng::DependencyStatus> got;
    // Two checks show that the forced status stays in force and is not used up by the first one.
    for (int i = 0; i < 2; ++i)
        engine().analytics().checkAndFixDependencies(
            [&](eng::DependencyStatus s) { got.push_back(s); });
    // The two answers may arrive in different frames, so frames run until both are in or the tries
    // run out. The list needs no lock, because continuations run on this thread inside a frame.
    for (int i = 0; i < 5000 && got.size() < 2; ++i) {
        frames(1);
        if (got.size() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(got,
              (std::vector<eng::DependencyStatus>(2, eng::DependencyStatus::UnavailableUpdating)));
    EXPECT_STREQ(eng::dependencyStatusName(got.at(0)), "UnavailableUpdating");
}

TEST(AnalyticsWithoutDataFolder, CheckReportsMissingAndEventsAreDropped) {
    ScratchDir dir;
    const fs::path missing = dir.path() / "not-there";
    // There is no engine here, so the test owns the queue and drains it by hand in place of the
    // frame loop.
    eng::MainThreadQueue queue;
    eng::AnalyticsSdk sdk(missing, queue);
    // Starts at the opposite of the expected result, so a continuation that never ran would show.
    eng::DependencyStatus status = eng::DependencyStatus::Available;
    sdk.checkAndFixDependencies([&](eng::DependencyStatus s) { status = s; });
    ASSERT_TRUE(waitForPost(queue));
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(status, eng::DependencyStatus::UnavailableMissing);
    sdk.logEvent("quiet");
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(AnalyticsEvents, AFolderInPlaceOfTheEventsFileIsReportedOnce) {
    // Puts a folder at the exact path of the log, so every write below fails. Three failed events
    // must still give one error line.
    fs::create_directories(eventsFile());
    auto log = engine().log().capture();
    for (int i = 0; i < 3; ++i) engine().analytics().logEvent("level_start");
    ASSERT_EQ(log->errors().size(), 1u);
    EXPECT_EQ(log->errors()[0], "analytics events not written to " + eventsFile().string() +
                                    ": is a folder, not a file");
    EXPECT_TRUE(fs::is_directory(eventsFile()));
}

TEST_F(AnalyticsEvents, EngineShutsDownWithChecksInFlight) {
    // The continuations do nothing, because the test is about teardown: it passes by getting
    // through the restart without a crash or a hang.
    for (int i = 0; i < 8; ++i) engine().analytics().checkAndFixDependencies([](auto) {});
    start(1280, 720);  // the old engine goes while its workers may still run
    SUCCEED();
}

TEST_F(AnalyticsEvents, DefaultInstanceIsMadeOnce) {
    EXPECT_FALSE(engine().analytics().hasDefaultInstance());
    eng::AnalyticsApp& a = engine().analytics().defaultInstance();
    EXPECT_EQ(&a, &engine().analytics().defaultInstance());
    EXPECT_TRUE(engine().analytics().hasDefaultInstance());
}

TEST_F(AnalyticsEvents, WorkPostedFromAnotherThreadRunsInOrderAtTheNextFrame) {
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) engine().mainThread().post([&order, i] { order.push_back(i); });
    });
    // Joining first means all three posts are in the queue, and that nothing else touches the list
    // while it is read here.
    worker.join();
    EXPECT_TRUE(order.empty());
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace enginetest
