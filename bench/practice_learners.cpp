// Simulated learners play the four question games with practice off (the
// games' own draw) and on, and the run prints, per game and kind of learner,
// the questions each needed until every question of the game's range showed
// 90 % right: at least 9 of its last 10 answers right.
//
// A learner's chance of a right answer to a question grows with each time it
// is asked (right or shown the right answer) and fades between visits, the
// more slowly the more it was practised. Kinds: one who knows nothing yet;
// one who knows the small numbers (answers up to 5); one who knows all but
// mixes up a pair of answers (6 and 9; in the sums 7 and 8); one who knows
// all.
//
// Usage: bench_practice_learners [FIRST-LAST]   (seeds; default 1001-1100)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "activities/question_draws.h"
#include "platform/console/console.h"
#include "platform/run/options.h"
#include "progress/practice_schedule.h"

namespace {

constexpr int QUESTIONS_A_VISIT = 25;
constexpr long SECONDS_A_QUESTION = 6;
constexpr long SECONDS_BETWEEN_VISITS = 86400;
constexpr long GIVE_UP = 6000;  // questions
constexpr int WINDOW = 10, WINDOW_RIGHT = 9;

// How a learner forgets. Slow: what is learnt fades over days, the more
// slowly the more often it was practised. Quick: a new fact fades within the
// hour, and a practice makes it last longer the more it had faded since the
// last one (asked again at once it adds little: the spacing effect).
struct memory {
    const char* name;
    double first_stability;  // seconds
    double growth;           // stability's factor at a practice
    bool spacing;            // growth only as far as the fact had faded
};
constexpr memory memories[] = {{"slow to forget", 2.0 * SECONDS_BETWEEN_VISITS, 1.4, false},
                               {"quick to forget", 1200, 2.5, true}};

enum class kind { beginner, knows_small, confused_pair, knows_all };
constexpr kind kinds[] = {kind::beginner, kind::knows_small, kind::confused_pair, kind::knows_all};
const char* kind_name(kind k) {
    switch (k) {
    case kind::beginner: return "knows nothing yet";
    case kind::knows_small: return "knows up to 5";
    case kind::confused_pair: return "mixes up a pair";
    case kind::knows_all: return "knows all";
    }
    return "";
}

bool is_sum(question_game g) { return g == question_game::addition || g == question_game::subtraction; }

int result_of(question_game g, const practice_item& q) {
    if (g == question_game::addition) return q.first + q.second;
    if (g == question_game::subtraction) return q.first - q.second;
    return q.first;
}

// Every question of a game's range, the rare top values left out.
std::vector<practice_item> whole_range(question_game g) {
    switch (g) {
    case question_game::find_the_number:
    case question_game::easy_counting: return find_candidates(9, 0);
    case question_game::addition: return sum_candidates(sum_kind::addition, 4, 6, 0, 0);
    case question_game::subtraction: return sum_candidates(sum_kind::subtraction, 9, 1, 0, 0);
    }
    return {};
}

struct knowledge {
    double known = 0;        // 0 to 1, at the last practice
    double stability = 0;    // seconds for the known share to fade to 1/e
    long last_practice = 0;  // seconds
    double rate = 0.25;      // how much of what is left one practice teaches
};

struct learner {
    kind type;
    int confused_a = 0, confused_b = 0;  // answers mixed up
    std::map<std::pair<int, int>, knowledge> facts;
    std::mt19937 rng;

    const memory& mind;

    learner(kind k, question_game g, unsigned seed, const memory& m) : type(k), rng(seed), mind(m) {
        if (is_sum(g)) {
            confused_a = 7;
            confused_b = 8;
        } else {
            confused_a = 6;
            confused_b = 9;
        }
        for (const practice_item& q : whole_range(g)) {
            knowledge& f = facts[{q.first, q.second}];
            const int result = result_of(g, q);
            const bool knows = k == kind::knows_all || (k == kind::knows_small && result <= 5) ||
                               (k == kind::confused_pair && result != confused_a && result != confused_b);
            f.known = knows ? 0.97 : 0.0;
            f.stability = knows ? 1e9 : mind.first_stability;
            if (k == kind::confused_pair && !knows) {
                f.known = 0.3;
                f.rate = 0.15;  // the mix-up is slow to mend
            }
        }
    }

    double chance(const practice_item& q, long now) {
        knowledge& f = facts[{q.first, q.second}];
        const double kept = f.known * std::exp(-static_cast<double>(now - f.last_practice) / f.stability);
        return 0.05 + 0.95 * kept;
    }

    // The key pressed, and what the question taught.
    char answer_to(question_game g, const practice_item& q, long now, int* ms) {
        const double p = chance(q, now);
        knowledge& fact = facts[{q.first, q.second}];
        const double faded =
            1 - std::exp(-static_cast<double>(now - fact.last_practice) / std::max(fact.stability, 1.0));
        const int result = result_of(g, q);
        std::uniform_real_distribution<double> u(0, 1);
        const bool right = u(rng) < p;
        *ms = static_cast<int>(2000 + 7000 * (1 - p));
        knowledge& f = facts[{q.first, q.second}];
        f.known = std::min(1.0, p + f.rate * (1 - p));
        const double growth = mind.spacing ? 1 + (mind.growth - 1) * std::max(0.2, faded) : mind.growth;
        f.stability = std::min(1e9, f.stability * growth);
        f.last_practice = now;
        if (right) return static_cast<char>('0' + result);
        if (result == confused_a) return static_cast<char>('0' + confused_b);
        if (result == confused_b) return static_cast<char>('0' + confused_a);
        std::uniform_int_distribution<int> other(0, 9);
        int key = other(rng);
        while (key == result) key = other(rng);
        return static_cast<char>('0' + key);
    }
};

// One visit's rules as the games keep them.
struct visit {
    int16_t level = 1, second_level = 1, right_count = 0;
};

practice_item draw(question_game g, visit& v, char last_pick, bool practice, const std::vector<answer>& record) {
    switch (g) {
    case question_game::find_the_number:
        if (v.level < 9) ++v.level;
        if (practice) return practice_draw(g, find_candidates(v.level, last_pick), record);
        return {find_digit_as_ever(v.level, last_pick) - '0', 0};
    case question_game::easy_counting:
        if (v.level < 9) ++v.level;
        if (practice) return practice_draw(g, counting_candidates(v.level, v.right_count, last_pick), record);
        return {balloon_count_as_ever(v.level, v.right_count, last_pick) - '0', 0};
    case question_game::addition:
    case question_game::subtraction: {
        const sum_kind k = g == question_game::addition ? sum_kind::addition : sum_kind::subtraction;
        const int16_t cap = k == sum_kind::addition ? 4 : 9;
        if (v.level < cap) ++v.level;
        if (k == sum_kind::addition && v.second_level < 6) ++v.second_level;
        if (practice)
            return practice_draw(g, sum_candidates(k, v.level, v.second_level, v.right_count, last_pick), record);
        const char first = first_operand_as_ever(k, v.level, v.right_count, last_pick);
        const char second = second_operand_as_ever(k, v.second_level, v.right_count, first);
        return {first - '0', second - '0'};
    }
    }
    return {};
}

struct learnt_after {
    long shown = GIVE_UP;  // every question of the range shows 90 % right in its last answers
    long able = GIVE_UP;   // the learner's own chance is 90 % on every question
};

bool able_on_all(learner& child, const std::vector<practice_item>& range, long now) {
    for (const practice_item& r : range)
        if (child.chance(r, now) < 0.9) return false;
    return true;
}

learnt_after questions_to_learn(question_game g, kind k, const memory& m, unsigned seed, bool practice) {
    run_options o;
    o.have_seed = true;
    o.seed = seed;
    set_options(o);
    seed_random();
    learner child(k, g, seed * 7919u + static_cast<unsigned>(g) * 31u + static_cast<unsigned>(k), m);
    const std::vector<practice_item> range = whole_range(g);
    std::map<std::pair<int, int>, std::vector<bool>> last_answers;
    std::vector<answer> record;
    long now = 0;
    learnt_after out;
    if (able_on_all(child, range, now)) out.able = 0;
    for (long asked = 0; asked < GIVE_UP;) {
        visit v;
        char last_pick = 0;  // a new run of the program each visit
        for (int i = 0; i < QUESTIONS_A_VISIT; ++i, ++asked) {
            const practice_item q = draw(g, v, last_pick, practice, record);
            last_pick = static_cast<char>('0' + q.first);
            int ms = 0;
            const char pressed = child.answer_to(g, q, now, &ms);
            answer a;
            a.game = g;
            a.first = static_cast<int8_t>(q.first);
            a.second = static_cast<int8_t>(q.second);
            a.expected = static_cast<int8_t>(result_of(g, q));
            a.pressed = pressed;
            a.right = a.expected <= 9 && pressed == '0' + a.expected;
            a.milliseconds = ms;
            a.when = now;
            record.push_back(a);
            if (a.right) ++v.right_count;
            std::vector<bool>& window = last_answers[{q.first, q.second}];
            window.push_back(a.right);
            if (window.size() > WINDOW) window.erase(window.begin());
            now += SECONDS_A_QUESTION;

            if (out.able == GIVE_UP && able_on_all(child, range, now)) out.able = asked + 1;
            if (out.shown == GIVE_UP) {
                bool shown = true;
                for (const practice_item& r : range) {
                    const std::vector<bool>& w = last_answers[{r.first, r.second}];
                    if (w.size() < WINDOW || std::count(w.begin(), w.end(), true) < WINDOW_RIGHT) {
                        shown = false;
                        break;
                    }
                }
                if (shown) out.shown = asked + 1;
            }
            if (out.shown < GIVE_UP && out.able < GIVE_UP) return out;
        }
        now += SECONDS_BETWEEN_VISITS;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned first = 1001, last = 1100;
    if (argc > 1 && std::sscanf(argv[1], "%u-%u", &first, &last) != 2) {
        std::fprintf(stderr, "usage: %s [FIRST-LAST]\n", argv[0]);
        return 2;
    }
    std::printf(
        "Questions until every question of the game's range is learnt, mean over seeds %u-%u;\n"
        "visits of %d questions a day apart. Shown: %d of its last %d answers right, as the\n"
        "record shows it. Able: the learner's own chance of a right answer is 90 %% or more.\n\n",
        first, last, QUESTIONS_A_VISIT, WINDOW_RIGHT, WINDOW);
    bool met = true;
    for (const memory& m : memories) {
        std::printf("Learners %s:\n", m.name);
        std::printf("%-16s %-18s | %8s %8s %7s | %8s %8s %7s\n", "", "", "shown:", "", "", "able:", "", "");
        std::printf("%-16s %-18s | %8s %8s %7s | %8s %8s %7s\n", "game", "learner", "practice", "off", "change",
                    "practice", "off", "change");
        for (int gi = 0; gi < QUESTION_GAMES; ++gi) {
            const auto g = static_cast<question_game>(gi);
            for (kind k : kinds) {
                double shown[2] = {0, 0}, able[2] = {0, 0};
                int gave_up = 0;
                for (unsigned seed = first; seed <= last; ++seed)
                    for (int on = 0; on < 2; ++on) {
                        const learnt_after q = questions_to_learn(g, k, m, seed, on == 1);
                        shown[on] += static_cast<double>(q.shown);
                        able[on] += static_cast<double>(q.able);
                        if (q.shown >= GIVE_UP || q.able >= GIVE_UP) ++gave_up;
                    }
                const double n = last - first + 1;
                auto change = [](const double* v) { return v[0] > 0 ? (v[1] - v[0]) / v[0] * 100 : 0.0; };
                const bool ok = k == kind::knows_all ? change(shown) <= 5 : change(shown) <= -30;
                met = met && ok;
                std::printf("%-16s %-18s | %8.1f %8.1f %+6.1f%% | %8.1f %8.1f %+6.1f%%%s%s\n", game_name(g),
                            kind_name(k), shown[1] / n, shown[0] / n, change(shown), able[1] / n, able[0] / n,
                            change(able), ok ? "" : "  (target missed)",
                            gave_up > 0 ? ("  (" + std::to_string(gave_up) + " runs not done)").c_str() : "");
            }
        }
        std::printf("\n");
    }
    std::printf(
        "\nTarget, on shown: at least 30 %% fewer for every learner with something to learn, at most\n"
        "5 %% more for the one who knows all: %s\n",
        met ? "met" : "NOT met");
    return 0;
}
