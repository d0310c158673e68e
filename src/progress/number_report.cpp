/*
 * Sums up a list of answers by game and number, and lays the result out as a table for a
 * spreadsheet. Answers that look like banging on the keys are marked first and only counted, so
 * they do not affect the scores, times or weeks. The rest feed a total, a median time, the digits
 * pressed by mistake and a tally by week. report_csv then writes the finished report without going
 * back to the answers.
 */
#include "progress/number_report.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

// Takes its own copy, so sorting leaves the caller's list in order. Two middle values are averaged
// in whole numbers: 1000 and 2001 give 1500. The -1 for an empty list tells report_csv to leave
// the cell blank.
long median(std::vector<long> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool quick_wrong(const answer& a) { return !a.right && a.milliseconds < BANGING_QUICK_MS; }

std::string day_text(std::time_t when) { return format_when(when).substr(0, 10); }

std::time_t weeks_before(std::time_t monday, int weeks) {
    std::tm t{};
    localtime_r(&monday, &t);
    // The day may drop to zero or below; mktime carries it back into earlier months. Counting in
    // calendar days keeps the result at local midnight, where taking off a fixed number of seconds
    // would slip by an hour across a clock change.
    t.tm_mday -= 7 * weeks;
    t.tm_hour = t.tm_min = t.tm_sec = 0;
    t.tm_isdst = -1;
    return mktime(&t);
}

}  // namespace

// The result has one flag for each answer, at the same index. Runs are found between neighbours in
// the list, so the answers must come in the order they were given.
std::vector<bool> during_banging(const std::vector<answer>& answers) {
    std::vector<bool> out(answers.size(), false);
    for (size_t i = 0; i < answers.size(); ++i)
        if (answers[i].milliseconds < BANGING_FAST_MS) out[i] = true;
    // Runs of quick wrong answers, one game, each soon after the one before.
    for (size_t start = 0; start < answers.size();) {
        size_t end = start;
        while (end < answers.size() && quick_wrong(answers[end]) &&
               (end == start ||
                (answers[end].game == answers[end - 1].game &&
                 std::labs(static_cast<long>(answers[end].when - answers[end - 1].when)) <= BANGING_ROW_SECONDS)))
            ++end;
        // A run counts only as a whole: once it is long enough its first answers are marked too,
        // and a shorter one adds no marks.
        if (end - start >= BANGING_ROW)
            for (size_t i = start; i < end; ++i) out[i] = true;
        // Goes on at the answer that broke the run, since that one may begin a run of its own, as
        // when the game changed. If there was no run, stepping by one keeps the loop moving.
        start = end > start ? end : start + 1;
    }
    return out;
}

number_report report_numbers(const std::vector<answer>& answers, std::time_t now) {
    number_report report;
    const std::time_t this_week = week_start(now);
    // Oldest week first, with the current week in the last place.
    for (int w = 0; w < REPORT_WEEKS; ++w) report.week_from[w] = weeks_before(this_week, REPORT_WEEKS - 1 - w);

    struct gathered {
        number_row row;
        std::vector<long> right_ms;
        std::map<int, long> pressed;
    };
    // The map's order becomes the order of the rows: by game, then by number.
    std::map<std::pair<int, int>, gathered> by_number;
    const std::vector<bool> banging = during_banging(answers);
    for (size_t i = 0; i < answers.size(); ++i) {
        const answer& a = answers[i];
        gathered& g = by_number[{static_cast<int>(a.game), a.expected}];
        g.row.game = a.game;
        g.row.number = a.expected;
        if (banging[i]) {
            // The row exists by now, so a number met only during banging still shows up, with 0
            // asked.
            ++g.row.banging;
            continue;
        }
        ++g.row.answers.asked;
        if (a.right) {
            ++g.row.answers.right;
            g.right_ms.push_back(a.milliseconds);
        } else if (a.pressed >= '0' && a.pressed <= '9') {
            // Only wrong digits count as a mix-up. A letter or another key still counts as asked
            // and not right.
            ++g.pressed[a.pressed - '0'];
        }
        // Searches from the newest week back. A week runs from its start up to, but not including,
        // the start of the next; the last has no end, so an answer dated after now lands there.
        // One older than the first week stays in the totals only.
        for (int w = REPORT_WEEKS - 1; w >= 0; --w) {
            const std::time_t end = w + 1 < REPORT_WEEKS ? report.week_from[w + 1] : static_cast<std::time_t>(-1);
            if (a.when >= report.week_from[w] && (w + 1 == REPORT_WEEKS || a.when < end)) {
                ++g.row.weeks[w].asked;
                if (a.right) ++g.row.weeks[w].right;
                break;
            }
        }
    }
    for (auto& [key, g] : by_number) {
        g.row.median_right_ms = median(g.right_ms);
        for (const auto& [digit, times] : g.pressed) g.row.confused_with.push_back({digit, times});
        // The digits arrive in rising order and the stable sort keeps that order among equals: 1
        // once, 4 twice and 7 twice come out as 4, 7, 1.
        std::stable_sort(g.row.confused_with.begin(), g.row.confused_with.end(),
                         [](const auto& x, const auto& y) { return x.second > y.second; });
        report.rows.push_back(g.row);
    }
    return report;
}

std::string csv_field(const std::string& text) {
    // Quotes are added only where the text needs them. A list such as "4 (2 times), 1 (1 time)"
    // has a comma and is quoted, while a single entry stays bare.
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string report_csv(const number_report& report) {
    std::vector<std::string> head = {"game",          "number",        "asked",
                                     "right",         "right %",       "median ms to a right answer",
                                     "confused with", "during banging"};
    for (int w = 0; w < REPORT_WEEKS; ++w) {
        const std::string from = "week from " + day_text(report.week_from[w]);
        head.push_back(from + " asked");
        head.push_back(from + " right");
    }
    auto line = [](const std::vector<std::string>& fields) {
        std::string out;
        for (size_t i = 0; i < fields.size(); ++i) out += (i > 0 ? "," : "") + csv_field(fields[i]);
        return out + "\r\n";
    };
    std::string out = line(head);
    for (const number_row& r : report.rows) {
        std::string confused;
        for (const auto& [digit, times] : r.confused_with) {
            if (!confused.empty()) confused += ", ";
            confused += std::to_string(digit) + " (" + std::to_string(times) + (times == 1 ? " time)" : " times)");
        }
        // The order must match head above: eight fixed columns, then two for each week. With
        // nothing asked the percentage is left blank, as there is nothing to take a share of.
        std::vector<std::string> fields = {game_name(r.game),
                                           std::to_string(r.number),
                                           std::to_string(r.answers.asked),
                                           std::to_string(r.answers.right),
                                           r.answers.asked > 0 ? percent_text(r.answers) : "",
                                           r.median_right_ms >= 0 ? std::to_string(r.median_right_ms) : "",
                                           confused,
                                           std::to_string(r.banging)};
        for (const tally& w : r.weeks) {
            fields.push_back(std::to_string(w.asked));
            fields.push_back(std::to_string(w.right));
        }
        out += line(fields);
    }
    return out;
}
