/*
 * Reduces the records of one mode's games to distributions and event totals, and renders them as
 * JSON and as terminal text. Each distribution method picks one field from every record and passes
 * the values through a common path that sorts them and interpolates the quartiles. The text form
 * takes its event and unfinished counts from the JSON form, so the two agree.
 */
#include "harness/SimulationStats.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>

namespace harness {

namespace {

// Needs a sorted, non-empty list, since size() - 1 would wrap on an empty one. For 1, 2, 3, 4 and
// q = 0.25 the position is 0.75, which lies between the first two values and gives 1.75.
double quantile(const std::vector<double>& sorted, double q) {
    const double pos = q * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(pos);
    // At q = 1 there is no element above the last, so the index is held there.
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double frac = pos - static_cast<double>(below);
    return sorted[below] + (sorted[above] - sorted[below]) * frac;
}

// The field is returned as double, so integer counters and real values share one path.
Distribution over(const std::vector<GameRecord>& games, const std::function<double(const GameRecord&)>& field) {
    std::vector<double> values;
    values.reserve(games.size());
    for (const GameRecord& game : games) {
        values.push_back(field(game));
    }
    return Distribution::of(std::move(values));
}

Json::Value toJson(const Distribution& d) {
    Json::Value v;
    v["min"] = d.min;
    v["q1"] = d.q1;
    v["median"] = d.median;
    v["q3"] = d.q3;
    v["max"] = d.max;
    v["mean"] = d.mean;
    return v;
}

// The name column is 14 wide, exactly the length of "missed (lives)"; a longer name would push its
// row out of line.
std::string line(const char* name, const Distribution& d) {
    char text[160];
    std::snprintf(text, sizeof text, "  %-14s min %8.2f  q1 %8.2f  median %8.2f  q3 %8.2f  max %8.2f  mean %8.2f\n",
                  name, d.min, d.q1, d.median, d.q3, d.max, d.mean);
    return text;
}

// The order must match the indices of GameRecord::eventsStarted. These are also the JSON keys that
// toText looks up, so a rename has to be made there too.
const char* const kEventNames[3] = {"jet", "frozen", "double"};

}  // namespace

// Takes its argument by value because it sorts it. An empty list gives all zeros, which also keeps
// quantile's precondition and avoids dividing by zero.
Distribution Distribution::of(std::vector<double> values) {
    Distribution d;
    if (values.empty()) {
        return d;
    }
    std::sort(values.begin(), values.end());
    d.min = values.front();
    d.max = values.back();
    d.q1 = quantile(values, 0.25);
    d.median = quantile(values, 0.5);
    d.q3 = quantile(values, 0.75);
    d.mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
    return d;
}

Distribution ModeSummary::scores() const {
    return over(games, [](const GameRecord& g) { return g.score; });
}
Distribution ModeSummary::seconds() const {
    return over(games, [](const GameRecord& g) { return g.seconds; });
}
Distribution ModeSummary::missed() const {
    return over(games, [](const GameRecord& g) { return g.missed; });
}
Distribution ModeSummary::bombsHit() const {
    return over(games, [](const GameRecord& g) { return g.bombsHit; });
}
Distribution ModeSummary::cut() const {
    return over(games, [](const GameRecord& g) { return g.cut; });
}

Json::Value ModeSummary::toJson() const {
    Json::Value v;
    v["mode"] = gameModeName(mode);
    v["games"] = static_cast<Json::UInt>(games.size());
    unsigned unfinished = 0;
    // Starts as a null value and becomes an object when the first key is assigned.
    Json::Value events;
    uint32_t started[3] = {};
    uint32_t lives = 0;
    for (const GameRecord& g : games) {
        unfinished += g.finished ? 0 : 1;
        for (int e = 0; e < 3; ++e) {
            started[e] += g.eventsStarted[e];
        }
        lives += g.lives;
    }
    for (int e = 0; e < 3; ++e) {
        events[kEventNames[e]] = started[e];
    }
    events["life"] = lives;
    v["unfinished"] = unfinished;
    // The qualification is needed: inside the class, the member toJson hides the free function of
    // the same name.
    v["score"] = harness::toJson(scores());
    v["seconds"] = harness::toJson(seconds());
    v["missed"] = harness::toJson(missed());  // in classic each one is a life lost
    v["bombsHit"] = harness::toJson(bombsHit());
    v["cut"] = harness::toJson(cut());
    v["eventsStarted"] = events;
    // Created explicitly as an array, so a mode without games writes [] and not null. The
    // reference points into v, so the games are appended in place, in the order of `games`.
    Json::Value& perGame = v["perGame"] = Json::Value(Json::arrayValue);
    for (const GameRecord& g : games) {
        Json::Value game;
        game["seed"] = static_cast<Json::Int64>(g.seed);
        game["score"] = g.score;
        game["seconds"] = g.seconds;
        game["missed"] = g.missed;
        game["bombsHit"] = g.bombsHit;
        game["cut"] = g.cut;
        game["thrown"] = g.thrown;
        game["finished"] = g.finished;
        perGame.append(game);
    }
    return v;
}

std::string ModeSummary::toText() const {
    // Builds the whole JSON value, per-game list included, just to read the counts back; the
    // distributions below are computed again from the records.
    const Json::Value v = toJson();
    std::string text = std::string(gameModeName(mode)) + ": " + std::to_string(games.size()) + " games";
    // The remark is left out when every game finished.
    if (v["unfinished"].asUInt() > 0) {
        text += ", " + std::to_string(v["unfinished"].asUInt()) + " cut off at " +
                std::to_string(static_cast<int>(kMaxGameSeconds)) + " s";
    }
    text += "\n";
    text += line("score", scores());
    text += line("seconds", seconds());
    text += line("missed (lives)", missed());
    text += line("bombs hit", bombsHit());
    text += line("fruit cut", cut());
    const Json::Value& events = v["eventsStarted"];
    text += "  events started: jet " + std::to_string(events["jet"].asUInt()) + ", frozen " +
            std::to_string(events["frozen"].asUInt()) + ", double " + std::to_string(events["double"].asUInt()) +
            ", extra life " + std::to_string(events["life"].asUInt()) + "\n";
    return text;
}

}  // namespace harness
