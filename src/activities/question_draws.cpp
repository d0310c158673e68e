#include "activities/question_draws.h"

#include "screen/random_draw.h"

char find_digit_as_ever(int16_t find_level, char last_pick) {
    char digit;
    do {
        digit = static_cast<char>('1' + random_upto(find_level));
    } while (digit == last_pick);
    return digit;
}

char balloon_count_as_ever(int16_t count_level, int16_t right_count, char last_pick) {
    char count;
    do {
        count = static_cast<char>('1' + random_upto(count_level));
        if (right_count > 10) count = static_cast<char>('4' + random_upto(6));
    } while (count == last_pick);
    return count;
}

char first_operand_as_ever(sum_kind kind, int16_t first_level, int16_t right_count, char last_pick) {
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

void add_numbers(std::vector<practice_item>& out, int from, int to, char last_pick) {
    for (int n = from; n <= to; ++n)
        if ('0' + n != last_pick) out.push_back({n, 0});
}

}  // namespace

std::vector<practice_item> find_candidates(int16_t find_level, char last_pick) {
    std::vector<practice_item> out;
    add_numbers(out, 1, find_level, last_pick);
    return out;
}

std::vector<practice_item> counting_candidates(int16_t count_level, int16_t right_count, char last_pick) {
    std::vector<practice_item> out;
    if (right_count > 10)
        add_numbers(out, 4, 9, last_pick);
    else
        add_numbers(out, 1, count_level, last_pick);
    return out;
}

std::vector<practice_item> sum_candidates(sum_kind kind, int16_t first_level, int16_t second_level,
                                          int16_t right_count, char last_pick) {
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
