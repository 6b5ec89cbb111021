// The player's actions on the real SQLite store, with the game killed
// (SIGKILL, as the OS kills a game) at random moments, a thousand times. After
// every kill the store must open without being reset and hold exactly the
// state before one of the actions or after it: never a pay-out, a purchase or
// the first-run values in part.
//
// Each run is a forked child that opens the store the way the game does and
// plays one round of real actions through the game's own code: the garage
// (its progress loader writes the first-run values on a new store), a car
// bought, a won mission paid out and recorded, a failed one paid out, an
// endless or daily run ended with its best and pay-out. It
// reports each step on a pipe once the step has returned. Before forking, the
// parent plays the same round in-process on a copy of the store, taking the
// store's state after every action (every group of writes, every write made
// outside a group): those are the only states a kill may leave, and after n
// reported steps only those from step n's end to step n + 1's end.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "driving/GameManager.h"
#include "menu_garage/GarageUIController.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/backends/native/SqlitePrefStore.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputState.h"
#include "platform/prefs/PrefTestFiles.h"
#include "platform/prefs/Prefs.h"
#include "progress/FiveEntryText.h"
#include "progress/StaticVariables.h"

namespace {

using S = StaticVariables;
// Every row of a store file, key -> "i:<int>" or "s:<text>".
using State = std::map<std::string, std::string>;

std::string show(const State& state) {
    std::string out;
    for (const auto& [key, value] : state) out += "\n    " + key + " = " + value;
    return out.empty() ? "\n    (empty)" : out;
}

// What the file holds as committed, read past the store so nothing is hidden.
State fileState(const std::string& path) {
    State state;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &s, nullptr) == SQLITE_OK)
            while (sqlite3_step(s) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
                state[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] =
                    (sqlite3_column_int(s, 1) == 0 ? "i:" : "s:") + std::string(text ? text : "");
            }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return state;
}

// Makes the store at `path` hold exactly `state`.
void writeState(const std::string& path, const State& state) {
    auto store = lw::SqlitePrefStore::open(path, nullptr);
    store->beginGroup();
    store->deleteAll();
    for (const auto& [key, value] : state) {
        if (value.rfind("i:", 0) == 0)
            store->setInt(key, std::stoi(value.substr(2)));
        else
            store->setString(key, value.substr(2));
    }
    store->endGroup();
}

// The parent's store: in memory, taking its state after every action (the
// end of a group, or a write made outside any group).
class ActionStates final : public lw::PrefStore {
public:
    ActionStates(State start, std::vector<State>& states) : now_(std::move(start)), states_(states) {
        states_.push_back(now_);
    }
    bool ok() const override { return true; }

protected:
    bool containsKey(std::string_view key) override { return now_.count(std::string(key)) > 0; }
    std::optional<int32_t> findInt(std::string_view key) override {
        const auto it = now_.find(std::string(key));
        if (it == now_.end() || it->second.rfind("i:", 0) != 0) return std::nullopt;
        return std::stoi(it->second.substr(2));
    }
    std::optional<std::string> findString(std::string_view key) override {
        const auto it = now_.find(std::string(key));
        if (it == now_.end() || it->second.rfind("s:", 0) != 0) return std::nullopt;
        return it->second.substr(2);
    }
    void writeInt(std::string_view key, int32_t value) override { put(key, "i:" + std::to_string(value)); }
    void writeString(std::string_view key, std::string_view value) override { put(key, "s:" + std::string(value)); }
    void eraseKey(std::string_view key) override {
        now_.erase(std::string(key));
        done();
    }
    void eraseAll() override {
        now_.clear();
        done();
    }
    void commitBatch() override { done(); }

private:
    void put(std::string_view key, std::string value) {
        now_[std::string(key)] = std::move(value);
        done();
    }
    void done() {
        if (!inGroup() && states_.back() != now_) states_.push_back(now_);
    }
    State now_;
    std::vector<State>& states_;
};

constexpr int kSteps = 6;

// One round of player actions, as the game makes them; `stepDone` runs after
// each of the kSteps steps.
template <class StepDone>
void playRound(const lw::Content& content, int round, StepDone&& stepDone) {
    constexpr float dt = 1.0f / 60.0f;
    S::Reset();
    lw::InputState input;
    input.screenWidth = 800;
    input.screenHeight = 1280;
    lw::World world(&content);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) world.frame(dt, &input);
    };
    // 1. The garage: its progress loader (the first-run values on a new store).
    if (!world.loadSceneNow("Garage")) _exit(4);
    frames(2);
    stepDone();
    // 2. A car bought, with money or with gold.
    GarageUIController* garage = GarageUIController::_garageUi;
    if (!garage) _exit(5);
    for (int car = 5; car >= 1; --car)
        if (size_t(car) <= S::unlockedCars.size() && S::unlockedCars[size_t(car - 1)] == 0) S::selectedCartoShow = car;
    if (round % 2)
        garage->BuyCarWithGold();
    else
        garage->BuyCarWithMoney();
    stepDone();
    // 3. Into a mission (the first drive marks the tutorial as shown).
    S::selectedThemeNumber = 1 + round % 3;
    S::selectedLevelNumber = 1 + (round / 3) % 5;
    world.setTimeScale(1.0f);
    if (!world.loadSceneNow("GameScene1")) _exit(6);
    frames(1);
    GameManager* gm = GameManager::_manager;
    if (!gm) _exit(7);
    stepDone();
    // 4. Won: the results pay out and the mission manager records the mission.
    gm->boostScore = 400 * (round % 7);
    gm->jumpScore = 300 * (round % 5);
    gm->AfterWin();
    stepDone();
    // 5. The same mission again, failed: the fail page pays the bonuses.
    if (!world.loadSceneNow("GameScene1")) _exit(8);
    frames(1);
    gm = GameManager::_manager;
    if (!gm) _exit(9);
    gm->jumpScore = 100 + round;
    gm->GameFail();
    frames(40); // the fail page opens after the slow-motion crash
    stepDone();
    // 6. An endless run or a daily run (a new day every round, so the daily
    //    record drops old days), ended by a crash: its results page stores the
    //    best and pays the bonuses.
    S::selectedRoad = round % 2 ? RoadKind::daily : RoadKind::endless;
    S::dailyDay = 20813 + round;
    if (!world.loadSceneNow("GameScene1")) _exit(10);
    frames(1);
    gm = GameManager::_manager;
    if (!gm) _exit(11);
    gm->boostScore = 200 * (1 + round % 4);
    gm->GameFail();
    frames(40);
    stepDone();
}

// What each round starts from: the last round's state with money and gold for
// a purchase and at least one car for sale; every eighth round a new store.
State roundStart(State state, int round) {
    if (round % 8 == 0) return {};
    std::mt19937 rng{uint32_t(round)};
    std::vector<int> cars(5);
    for (int& owned : cars) owned = int(rng() % 2);
    cars[rng() % 5] = 0;
    state["UnlockedCars"] = "s:" + FiveEntryText::Encode(cars);
    state["TotalMoney"] = "i:" + std::to_string(1'000'000 + round);
    state["TotalGold"] = "i:" + std::to_string(100 + round);
    return state;
}

TEST(ProgressKill, EveryKillLeavesTheStoreBeforeOrAfterAnAction) {
    // Thousands of rounds of the game's own log lines would bury a failure.
    const lw::Log::Sink previousSink = lw::Log::setSink([](lw::LogLevel, std::string_view, std::string_view) {});
    std::string error;
    const auto content = lw::Content::open(LANEWAY_CONTENT_DIR, &error);
    ASSERT_TRUE(content) << error;
    lw::RecordingAudioBackend::installNew();
    lw::test::PrefTestDir dir;
    const std::string path = dir.file("prefs.sqlite");

    // The states a round may leave, with where each step ends among them.
    struct Plan {
        std::vector<State> states;
        std::vector<size_t> stepEnds; // index in `states` after step 1..kSteps
    };
    auto plan = [&](const State& start, int round) {
        Plan p;
        lw::Prefs::install(std::make_unique<ActionStates>(start, p.states));
        playRound(*content, round, [&] { p.stepEnds.push_back(p.states.size() - 1); });
        lw::Prefs::install(nullptr);
        return p;
    };
    auto child = [&](int round, int reportFd) {
        std::string notice;
        lw::Prefs::install(lw::SqlitePrefStore::open(path, &notice));
        if (!notice.empty()) _exit(3);
        playRound(*content, round, [&] {
            const char step = 1;
            if (write(reportFd, &step, 1) != 1) _exit(2);
        });
        _exit(0);
    };
    // Forks the child for `round`, kills it after `killAfterMicros` (never when
    // negative) and returns the steps it reported.
    auto run = [&](int round, int64_t killAfterMicros, int64_t* tookMicros) -> int {
        int fds[2];
        if (pipe(fds) != 0) return -1;
        const auto started = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            child(round, fds[1]);
        }
        close(fds[1]);
        if (killAfterMicros >= 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicros));
            kill(pid, SIGKILL);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (tookMicros)
            *tookMicros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started)
                              .count();
        int steps = 0;
        for (char c; read(fds[0], &c, 1) == 1;) ++steps;
        close(fds[0]);
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0) return -100 - WEXITSTATUS(status);
        return steps;
    };

    // A whole round, not killed, ends where the parent's round ends: the two
    // play the same game. Its length is the span the kills are drawn from.
    State state = roundStart({}, 0);
    writeState(path, state);
    Plan first = plan(state, 0);
    int64_t roundMicros = 0;
    ASSERT_EQ(run(0, -1, &roundMicros), kSteps) << "the round failed on a fresh store";
    state = fileState(path);
    ASSERT_EQ(state, first.states.back()) << "the child's round ended elsewhere:" << show(state)
                                          << "\n  the parent's:" << show(first.states.back());
    ASSERT_GE(first.states.size(), 6u) << "a round should make at least five actions";

    std::mt19937 rng(20261225);
    constexpr int kKills = 1000;
    int between = 0, midRound = 0;
    double span = double(std::max<int64_t>(roundMicros, 100));
    for (int round = 1; round <= kKills; ++round) {
        state = roundStart(state, round);
        const Plan p = plan(state, round);
        writeState(path, state);
        ASSERT_EQ(fileState(path), p.states.front());

        const int steps = run(round, int64_t(rng() % uint32_t(span)), nullptr);
        ASSERT_GE(steps, 0) << "round " << round << ": the child failed (" << -steps - 100 << ")";
        midRound += steps < kSteps;
        // A kill after the round ended shortens the span, so the kills keep
        // landing inside rounds whatever the load on the machine.
        span = std::max(100.0, steps == kSteps ? span * 0.9 : span * 1.02);

        std::string notice = "unset";
        lw::SqlitePrefStore::open(path, &notice);
        ASSERT_EQ(notice, "") << "after kill " << round << " the store was not usable";
        const State now = fileState(path);
        const size_t from = steps == 0 ? 0 : p.stepEnds[size_t(steps - 1)];
        const size_t to = steps == kSteps ? from : p.stepEnds[size_t(steps)];
        const auto begin = p.states.begin() + std::ptrdiff_t(from), end = p.states.begin() + std::ptrdiff_t(to) + 1;
        if (std::find(begin, end, now) == end) {
            if (++between <= 3)
                ADD_FAILURE() << "kill " << round << " after " << steps << " steps left a state between two actions:"
                          << show(now) << "\n  before the next action:" << show(*begin);
        }
        state = now;
    }
    EXPECT_EQ(between, 0) << "of " << kKills << " kills";
    // The test means nothing if the kills never landed inside a round.
    EXPECT_GT(midRound, kKills / 2) << "only " << midRound << " kills landed before a round's end (a round takes "
                                    << roundMicros << " µs)";
    std::printf("[ kill test ] %d kills, %d inside a round, %d states between two actions\n", kKills, midRound, between);
    lw::AudioBackend::install(nullptr);
    lw::Log::setSink(previousSink);
    S::Reset();
}

} // namespace
