/*
 * Turns an answer into one line of text and back, and refuses on the way back whatever does not
 * agree with itself. Writing runs through format_when and game_name. Reading cuts the line into
 * seven fields with next_field, then checks each against the same names and ranges, working the
 * result out again from the question. The two directions share the table of game names and the
 * date layout, so a change to one must be made in the other. The last hour looked up is the only
 * state kept between calls, one for each thread.
 */
#include "progress/answer_line.h"

#include <cstdio>

const char* const ANSWER_HEADER = "when,game,question,answer,pressed,result,milliseconds\n";

namespace {

// Indexed by the value of question_game, so the order must follow the enum. The names also stand
// in saved lines: one that is renamed here makes older lines of that game unreadable.
constexpr const char* game_names[QUESTION_GAMES] = {"find the number", "easy counting", "addition", "subtraction"};

bool is_sum(question_game game) { return game == question_game::addition || game == question_game::subtraction; }

// A whole number of at most max_digits digits, all of text.
bool parse_number(std::string_view text, int max_digits, long* out) {
    // The limit on digits is also what keeps value from overflowing: callers ask for at most nine.
    // Empty text is refused here, so a missing number never passes as 0, and *out is left alone on
    // failure.
    if (text.empty() || text.size() > static_cast<size_t>(max_digits)) return false;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    *out = value;
    return true;
}

// The next comma-separated field, as a spreadsheet writes one: bare, or in
// double quotes with a quote inside doubled. False when there is none left,
// or a quoted field is not closed or runs on past its quote.
bool next_field(std::string_view* rest, std::string* field) {
    // A null data pointer means that the last field has been taken; an empty view that still
    // points somewhere means that one empty field is left. So "a," gives "a", then "", then false.
    if (rest->data() == nullptr) return false;
    field->clear();
    if (!rest->empty() && rest->front() == '"') {
        size_t at = 1;
        // Each pass copies up to the next quote. A doubled quote adds one quote and the search
        // goes on; a single one closes the field. The text "a""b",7 gives a"b and leaves 7.
        for (;;) {
            const size_t quote = rest->find('"', at);
            if (quote == std::string_view::npos) return false;
            field->append(rest->substr(at, quote - at));
            if (quote + 1 < rest->size() && (*rest)[quote + 1] == '"') {
                *field += '"';
                at = quote + 2;
                continue;
            }
            rest->remove_prefix(quote + 1);
            break;
        }
        // The closing quote ended the line, so the view is set to null for the next call to report
        // that nothing is left.
        if (rest->empty()) {
            *rest = std::string_view();
            return true;
        }
        if (rest->front() != ',') return false;
        rest->remove_prefix(1);
        return true;
    }
    const size_t comma = rest->find(',');
    if (comma == std::string_view::npos) {
        *field = *rest;
        *rest = std::string_view();
        return true;
    }
    *field = rest->substr(0, comma);
    // Stepping over the comma keeps the data pointer set even when nothing follows it, which is
    // how a trailing comma still yields an empty last field.
    rest->remove_prefix(comma + 1);
    return true;
}

}  // namespace

const char* game_name(question_game game) { return game_names[static_cast<int>(game)]; }

// Digits and capitals come back unchanged, a property parse_answer uses to test whether a
// character is one the file may hold. The result is never a comma or a quote, so format_answer can
// write it bare.
char pressed_as_kept(int key) {
    if (key >= '0' && key <= '9') return static_cast<char>(key);
    if (key >= 'A' && key <= 'Z') return static_cast<char>(key);
    if (key >= 'a' && key <= 'z') return static_cast<char>(key - 'a' + 'A');
    return PRESSED_OTHER;
}

std::string format_when(std::time_t when) {
    std::tm t{};
    localtime_r(&when, &t);
    char text[32];
    // The remainder keeps the year from running past four digits, because parse_when reads every
    // part at a fixed place.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", (t.tm_year + 1900) % 10000, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

bool parse_when(std::string_view text, std::time_t* out) {
    // YYYY-MM-DD HH:MM:SS, every place fixed.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return false;
    long year, month, day, hour, minute, second;
    if (!parse_number(text.substr(0, 4), 4, &year) || !parse_number(text.substr(5, 2), 2, &month) ||
        !parse_number(text.substr(8, 2), 2, &day) || !parse_number(text.substr(11, 2), 2, &hour) ||
        !parse_number(text.substr(14, 2), 2, &minute) || !parse_number(text.substr(17, 2), 2, &second))
        return false;
    // No lower bound is needed for hour, minute and second, since parse_number takes no sign.
    // Second 60 is let through for a leap second and counts as the first second of the next
    // minute.
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return false;
    // mktime looks up the time zone at every call; a file's lines come in
    // order, so one look-up an hour of them does (clocks change on the hour).
    static thread_local long cached_hour = -1;
    static thread_local std::time_t cached_start = 0;
    // Packs date and hour into one number: 2026-12-21 16 becomes 2026122116. It cannot equal the
    // starting value -1, so the first call always does the look-up.
    const long hour_key = ((year * 100 + month) * 100 + day) * 100 + hour;
    if (hour_key != cached_hour) {
        std::tm t{};
        t.tm_year = static_cast<int>(year - 1900);
        t.tm_mon = static_cast<int>(month - 1);
        t.tm_mday = static_cast<int>(day);
        t.tm_hour = static_cast<int>(hour);
        // Leaves it to mktime to decide whether summer time was in force at that hour.
        t.tm_isdst = -1;
        const std::time_t start = mktime(&t);
        // Returns before the cache is touched, so a failed look-up leaves the last good hour in
        // place.
        if (start == static_cast<std::time_t>(-1)) return false;
        cached_hour = hour_key;
        cached_start = start;
    }
    *out = cached_start + minute * 60 + second;
    return true;
}

// The fields are joined without quoting, which holds as long as no game name contains a comma or a
// quote. The spaces around the sign in a sum are part of the format, and parse_answer insists on
// them.
std::string format_answer(const answer& a) {
    char question[16];
    if (is_sum(a.game))
        std::snprintf(question, sizeof question, "%d %c %d", a.first, a.game == question_game::addition ? '+' : '-',
                      a.second);
    else
        std::snprintf(question, sizeof question, "%d", a.first);
    char line[128];
    std::snprintf(line, sizeof line, "%s,%s,%s,%d,%c,%s,%ld\n", format_when(a.when).c_str(), game_name(a.game),
                  question, a.expected, a.pressed, a.right ? "right" : "wrong", static_cast<long>(a.milliseconds));
    return line;
}

// Everything is gathered in a local answer and copied to *out as the last step, so a refused line
// leaves the caller's record as it was.
bool parse_answer(std::string_view line, answer* out) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // a spreadsheet's CRLF
    std::string fields[7];
    std::string_view rest = line;
    // next_field takes a null pointer to mean that no field is left, so an empty line is given a
    // real pointer and starts out as one empty field.
    if (rest.data() == nullptr) rest = std::string_view("", 0);
    for (auto& field : fields)
        if (!next_field(&rest, &field)) return false;
    // The seventh field must have used up the line; even a lone comma after it leaves a pointer
    // behind and the line is refused.
    if (rest.data() != nullptr) return false;  // more than seven fields

    answer a;
    if (!parse_when(fields[0], &a.when)) return false;
    int game = 0;
    while (game < QUESTION_GAMES && fields[1] != game_names[game]) ++game;
    if (game == QUESTION_GAMES) return false;
    a.game = static_cast<question_game>(game);

    long first = 0, second = 0, expected = 0;
    const std::string_view question = fields[2];
    if (is_sum(a.game)) {
        const char sign = a.game == question_game::addition ? '+' : '-';
        const size_t at = question.find(' ');
        // The length test comes before the two characters after the space are read. In "3 + 4" the
        // space is at 1, the sign at 2, and the second number starts at 4. If nothing follows the
        // second space, parse_number refuses the empty rest.
        if (at == std::string_view::npos || question.size() < at + 3 || question[at + 1] != sign ||
            question[at + 2] != ' ')
            return false;
        if (!parse_number(question.substr(0, at), 2, &first) || !parse_number(question.substr(at + 3), 2, &second))
            return false;
        if (first > 10 || second > 10) return false;
        // Keeps the result from going below zero, which the stated answer could not express,
        // having no sign.
        if (a.game == question_game::subtraction && second > first) return false;
        expected = a.game == question_game::addition ? first + second : first - second;
    } else {
        if (!parse_number(question, 2, &first) || first > 10) return false;
        expected = first;
    }
    long stated = 0;
    // The answer column must repeat what the question works out to, so "3 + 4" followed by 8 is
    // refused.
    if (!parse_number(fields[3], 2, &stated) || stated != expected) return false;

    if (fields[4].size() != 1) return false;
    const char pressed = fields[4][0];
    // A character is accepted if pressed_as_kept would leave it as it is, or if it is the mark for
    // other keys.
    if (pressed != PRESSED_OTHER && pressed_as_kept(pressed) != pressed) return false;  // lower case too

    if (fields[5] == "right")
        a.right = true;
    else if (fields[5] != "wrong")
        return false;
    // Only the right digit is a right answer, and it always is one.
    const bool matches = expected <= 9 && pressed == '0' + expected;
    if (a.right != matches) return false;

    long ms = 0;
    // Nine digits at most, so the value fits the 32-bit field it is stored in below.
    if (!parse_number(fields[6], 9, &ms)) return false;

    a.first = static_cast<int8_t>(first);
    a.second = static_cast<int8_t>(second);
    a.expected = static_cast<int8_t>(expected);
    a.pressed = pressed;
    a.milliseconds = static_cast<int32_t>(ms);
    *out = a;
    return true;
}
