#include "progress/practice_schedule.h"

#include <algorithm>

namespace {

// How fast older answers of a question fade from its mastery: each later
// answer of it weighs this much less.
constexpr double ANSWER_FADE = 0.6;
// What a question nobody answered yet is taken to be worth, and how it
// weighs: one answer against it already says much.
constexpr double PRIOR_MASTERY = 0.5;
constexpr double PRIOR_WEIGHT = 1.0;
// A question never asked comes before one that was answered right.
constexpr double NEW_WEIGHT = 2.5;
// The least share a question keeps, held back or known.
constexpr double FLOOR_WEIGHT = 0.08;
// Right answers this many times the game's usual time are slow.
constexpr double SLOW_FACTOR = 1.6;
constexpr long LONGEST_INTERVAL = 48;
// How far a question asked less than the others is favoured.
constexpr double SCARCE_LIMIT = 2.0;
// A mix-up fades with every answer of the game after it.
constexpr double CONFUSION_FADE = 0.9;

bool is_sum(question_game g) { return g == question_game::addition || g == question_game::subtraction; }

practice_item item_of(const answer& a) { return {a.first, is_sum(a.game) ? a.second : 0}; }

int result_of(question_game g, const practice_item& item) {
    if (g == question_game::addition) return item.first + item.second;
    if (g == question_game::subtraction) return item.first - item.second;
    return item.first;
}

long median(std::vector<long> values) {
    if (values.empty()) return 0;
    const size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(middle), values.end());
    return values[middle];
}

}  // namespace

long practice_interval(const practice_history& h) {
    if (h.asked == 0 || h.right_streak == 0) return 0;
    long interval = 2;
    for (int i = 1; i < h.right_streak && interval < LONGEST_INTERVAL; ++i) interval *= 2;
    return std::min(interval, LONGEST_INTERVAL);
}

double practice_weight(const practice_history& h) {
    if (h.asked == 0) return NEW_WEIGHT;
    const double need = 1.0 - h.mastery;
    double weight = 0.25 + 3.0 * need + (h.slow ? 0.6 : 0.0) + std::min(h.confusion, 2.0);
    // Held back until its interval has passed, a little less each question.
    const long interval = practice_interval(h);
    if (h.since_asked < interval) {
        const double waited = static_cast<double>(h.since_asked) / static_cast<double>(interval);
        weight *= waited * waited;
    }
    return std::max(weight, FLOOR_WEIGHT);
}

std::vector<practice_history> practice_histories(question_game game, const std::vector<practice_item>& candidates,
                                                 const std::vector<answer>& record) {
    const size_t n = candidates.size();
    std::vector<practice_history> out(n);
    std::vector<double> right_weight(n, 0), all_weight(n, 0);
    std::vector<long> last_index(n, -1);
    std::vector<std::vector<long>> right_ms(n);
    std::vector<long> game_right_ms;
    // Questions and results are 0 to 11: a table finds each candidate at once.
    constexpr int SIDE = 12;
    std::vector<long> by_item(SIDE * SIDE, -1), by_result(SIDE, -1);
    auto inside = [](int v) { return v >= 0 && v < SIDE; };
    for (size_t i = 0; i < n; ++i) {
        const practice_item& c = candidates[i];
        if (inside(c.first) && inside(c.second))
            by_item[static_cast<size_t>(c.first * SIDE + c.second)] = static_cast<long>(i);
        const int result = result_of(game, c);
        if (!is_sum(game) && inside(result)) by_result[static_cast<size_t>(result)] = static_cast<long>(i);
    }
    auto find = [&](const practice_item& item) -> long {
        return inside(item.first) && inside(item.second) ? by_item[static_cast<size_t>(item.first * SIDE + item.second)]
                                                         : -1;
    };
    // A sum's result is no one question: only single numbers are mixed up.
    auto find_result = [&](int result) -> long { return inside(result) ? by_result[static_cast<size_t>(result)] : -1; };

    long index = 0;
    for (const answer& a : record) {
        if (a.game != game) continue;
        for (practice_history& h : out) h.confusion *= CONFUSION_FADE;
        const long i = find(item_of(a));
        if (a.right) game_right_ms.push_back(a.milliseconds);
        if (i >= 0) {
            practice_history& h = out[static_cast<size_t>(i)];
            ++h.asked;
            right_weight[static_cast<size_t>(i)] =
                right_weight[static_cast<size_t>(i)] * ANSWER_FADE + (a.right ? 1 : 0);
            all_weight[static_cast<size_t>(i)] = all_weight[static_cast<size_t>(i)] * ANSWER_FADE + 1;
            h.right_streak = a.right ? h.right_streak + 1 : 0;
            last_index[static_cast<size_t>(i)] = index;
            if (a.right) right_ms[static_cast<size_t>(i)].push_back(a.milliseconds);
        }
        // A digit pressed for another question's answer: the two are mixed up.
        if (!a.right && a.pressed >= '0' && a.pressed <= '9') {
            const long other = find_result(a.pressed - '0');
            if (other >= 0) {
                out[static_cast<size_t>(other)].confusion += 1;
                if (i >= 0) out[static_cast<size_t>(i)].confusion += 1;
            }
        }
        ++index;
    }

    const long usual_ms = median(game_right_ms);
    for (size_t i = 0; i < n; ++i) {
        practice_history& h = out[i];
        h.mastery = (right_weight[i] + PRIOR_MASTERY * PRIOR_WEIGHT) / (all_weight[i] + PRIOR_WEIGHT);
        h.since_asked = last_index[i] < 0 ? index : index - 1 - last_index[i];
        // Its last few right answers against the game's usual time.
        std::vector<long>& times = right_ms[i];
        if (times.size() > 5) times.erase(times.begin(), times.end() - 5);
        h.slow = usual_ms > 0 && !times.empty() && static_cast<double>(median(times)) > SLOW_FACTOR * usual_ms;
    }
    return out;
}

std::vector<double> practice_weights(question_game game, const std::vector<practice_item>& candidates,
                                     const std::vector<answer>& record) {
    const std::vector<practice_history> histories = practice_histories(game, candidates, record);
    double mean_asked = 0;
    for (const practice_history& h : histories) mean_asked += static_cast<double>(h.asked);
    mean_asked /= static_cast<double>(std::max<size_t>(histories.size(), 1));
    std::vector<double> weights;
    for (const practice_history& h : histories) {
        // A question the rules offer less often than the others (the small
        // counts once the sums grow harder) is taken while it is offered.
        const double scarce = std::clamp((mean_asked + 1) / (static_cast<double>(h.asked) + 1), 1.0, SCARCE_LIMIT);
        weights.push_back(practice_weight(h) * scarce);
    }
    return weights;
}

size_t practice_choose(const std::vector<double>& weights, int draw15) {
    double total = 0;
    for (double w : weights) total += w;
    const double at = total * (static_cast<double>(draw15) + 0.5) / 32768.0;
    double sum = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        sum += weights[i];
        if (at < sum) return i;
    }
    return weights.size() - 1;
}
