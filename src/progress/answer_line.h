// One answer of a question game as one line of progress.csv, a file any
// spreadsheet opens:
//   when,game,question,answer,pressed,result,milliseconds
//   2026-12-21 16:05:09,addition,3 + 4,7,7,right,2350
#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

enum class question_game : uint8_t { find_the_number, easy_counting, addition, subtraction };
constexpr int QUESTION_GAMES = 4;

// The name a game has in the file and in the summary.
const char* game_name(question_game game);

// What the child pressed, as the file names it.
constexpr char PRESSED_OTHER = '?';  // anything but a digit or a letter

struct answer {
    std::time_t when = 0;  // local wall time, to the second
    question_game game = question_game::find_the_number;
    int8_t first = 0;              // the number asked, or the sum's first number
    int8_t second = 0;             // the sum's second number; 0 in the other games
    int8_t expected = 0;           // the right answer: the number asked, or the result (0 to 11)
    char pressed = PRESSED_OTHER;  // '0' to '9', 'A' to 'Z', or PRESSED_OTHER
    bool right = false;
    int32_t milliseconds = 0;  // from the question being put to the key

    bool operator==(const answer&) const = default;
};

// The file's first line, naming the columns, with its line end.
extern const char* const ANSWER_HEADER;

// The key as the file keeps it: digits and letters (upper-cased), every
// other key PRESSED_OTHER.
char pressed_as_kept(int key);

// The line, with its line end.
std::string format_answer(const answer& a);

// A line without its line end; false for anything that is not an answer
// line as format_answer writes it (the header, a line cut short, a line a
// spreadsheet rewrote in its own way). A spreadsheet's save of it reads
// the same: a CR before the line end, fields in double quotes.
bool parse_answer(std::string_view line, answer* out);

// Local wall time as the file writes it, "YYYY-MM-DD HH:MM:SS", and back
// (false for anything else).
std::string format_when(std::time_t when);
bool parse_when(std::string_view text, std::time_t* out);
