#include "activities/question_draws.h"

#include "platform/console/console.h"
#include "progress/game_levels.h"
#include "progress/practice.h"
#include "random/random_draw.h"

char find_digit_as_ever(int16_t find_level, int16_t last_pick) {
    char digit;
    do {
        digit = static_cast<char>('1' + random_upto(find_level));
    } while (digit == last_pick);
    return digit;
}

char balloon_count_as_ever(int16_t count_level, int16_t right_count, int16_t last_pick) {
    char count;
    do {
        count = static_cast<char>('1' + random_upto(count_level));
        if (right_count > 10) count = static_cast<char>('4' + random_upto(6));
    } while (count == last_pick);
    return count;
}

char first_operand_as_ever(sum_kind kind, int16_t first_level, int16_t right_count, int16_t last_pick) {
    char value;
    do {
        if (kind == sum_kind::addition) {
            value = static_cast<char>('1' + random_upto(first_level));
            if (right_count > 10) value = static_cast<char>('2' + random_upto(3));
        } else {
            int16_t k = random_upto(first_level);
            if (right_count > 10) k = static_cast<int16_t>(random_upto(5) + 4);
            value = static_cast<char>('1' + k);
        }
    } while (value == last_pick);
    return value;
}

char second_operand_as_ever(sum_kind kind, int16_t second_level, int16_t right_count, char first_operand) {
    if (kind == sum_kind::subtraction)  // never more than the first: no negative results
        return static_cast<char>('0' + random_upto(static_cast<int16_t>(first_operand - '0')));
    char value = static_cast<char>('0' + random_upto(second_level));
    if (right_count > 10) value = static_cast<char>('3' + random_upto(3));
    return value;
}

namespace {

void add_numbers(std::vector<practice_item>& out, int from, int to, int16_t last_pick) {
    for (int n = from; n <= to; ++n)
        if ('0' + n != last_pick) out.push_back({n, 0});
}

}  // namespace

std::vector<practice_item> find_candidates(int16_t find_level, int16_t last_pick) {
    std::vector<practice_item> out;
    add_numbers(out, 1, find_level, last_pick);
    return out;
}

std::vector<practice_item> counting_candidates(int16_t count_level, int16_t right_count, int16_t last_pick) {
    std::vector<practice_item> out;
    if (right_count > 10)
        add_numbers(out, 4, 9, last_pick);
    else
        add_numbers(out, 1, count_level, last_pick);
    return out;
}

std::vector<practice_item> sum_candidates(sum_kind kind, int16_t first_level, int16_t second_level, int16_t right_count,
                                          int16_t last_pick) {
    std::vector<practice_item> firsts;
    if (kind == sum_kind::addition) {
        if (right_count > 10)
            add_numbers(firsts, 2, 4, last_pick);
        else
            add_numbers(firsts, 1, first_level, last_pick);
    } else {
        if (right_count > 10)
            add_numbers(firsts, 5, 9, last_pick);
        else
            add_numbers(firsts, 1, first_level, last_pick);
    }
    std::vector<practice_item> out;
    for (const practice_item& f : firsts) {
        int lowest = 0, highest = 0;
        if (kind == sum_kind::subtraction) {
            highest = f.first - 1;
        } else if (right_count > 10) {
            lowest = 3;
            highest = 5;
        } else {
            highest = second_level - 1;
        }
        for (int s = lowest; s <= highest; ++s) out.push_back({f.first, s});
    }
    return out;
}

practice_item practice_draw(question_game game, const std::vector<practice_item>& candidates,
                            const std::vector<answer>& record) {
    return candidates[practice_choose(practice_weights(game, candidates, record), random15())];
}

namespace {

// What a level bounds: the number asked, a sum's result, a difference's
// first number: the highest number the question shows or asks for.
int highest_number_of(question_game game, const practice_item& q) {
    if (game == question_game::addition) return q.first + q.second;
    return q.first;
}

sum_kind sum_of(question_game game) {
    return game == question_game::addition ? sum_kind::addition : sum_kind::subtraction;
}

}  // namespace

std::vector<practice_item> candidates_now(const question_rules& r) {
    switch (r.game) {
    case question_game::find_the_number: return find_candidates(r.level, r.last_pick);
    case question_game::easy_counting: return counting_candidates(r.level, r.right_count, r.last_pick);
    case question_game::addition:
    case question_game::subtraction:
        return sum_candidates(sum_of(r.game), r.level, r.second_level, r.right_count, r.last_pick);
    }
    return {};
}

std::vector<practice_item> candidates_within(const question_rules& rules, int highest) {
    if (highest == LEVEL_ALL) return candidates_now(rules);
    question_rules easier = rules;
    easier.right_count = 0;
    question_rules widest = easier;
    widest.level = rules.game == question_game::addition ? 4 : 9;
    widest.second_level = 6;
    for (const question_rules& r : {rules, easier, widest}) {
        std::vector<practice_item> within;
        for (const practice_item& q : candidates_now(r))
            if (highest_number_of(r.game, q) <= highest) within.push_back(q);
        if (!within.empty()) return within;
    }
    return candidates_now(rules);
}

practice_item chosen_question(const question_rules& rules, int highest, bool practice,
                              const std::vector<answer>& record) {
    const std::vector<practice_item> candidates = candidates_within(rules, highest);
    if (practice) return practice_draw(rules.game, candidates, record);
    return candidates[practice_choose(std::vector<double>(candidates.size(), 1.0), random15())];
}

bool drawn_as_ever(question_game game) {
    return !practice_on() && levels_now().highest[static_cast<int>(game)] == LEVEL_ALL;
}

practice_item question_for(const question_rules& rules) {
    static const std::vector<answer> no_record;
    const bool practice = practice_on();
    return chosen_question(rules, levels_now().highest[static_cast<int>(rules.game)], practice,
                           practice ? practice_record() : no_record);
}
