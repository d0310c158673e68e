// Build-time generator: turns the console font (PSF, gzip-compressed) and the
// stroked Hershey font (.jhf) into a C++ source that the program links, so
// nothing is read at run time.
//   font_embed CONSOLE.psf.gz FONT.jhf OUTPUT.cpp
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// CP437 as Unicode code points, with the graphic characters the PC shows for
// the control codes 1-31 and 127.
constexpr uint16_t cp437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A,
    0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190,
    0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029,
    0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045,
    0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061,
    0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D,
    0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561,
    0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C,
    0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564,
    0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Stand-ins where the console font has another name for the same shape.
constexpr uint16_t alternates[][2] = {{0x25BA, 0x25B6}, {0x25C4, 0x25C0}};

// Always returns false, so a loader can report and give up in one statement, return fail(...);
// main turns that false into exit status 1.
bool fail(const std::string& what) {
    std::fprintf(stderr, "font_embed: %s\n", what.c_str());
    return false;
}

// Appends the decompressed bytes to out in pieces of up to 16 KB, without clearing it first;
// load_psf passes an empty vector. zlib hands over a file that is not gzip-compressed as it is, so
// a plain PSF file works too.
bool read_gzip(const char* path, std::vector<uint8_t>& out) {
    gzFile f = gzopen(path, "rb");
    if (!f) return fail(std::string("cannot open ") + path);
    uint8_t buf[16384];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
    // gzread gives 0 at the end of the data and a negative count on an error. Both end the loop,
    // and only the first is success.
    bool ok = n == 0;
    gzclose(f);
    return ok ? true : fail(std::string("cannot decompress ") + path);
}

// Each byte is widened to 32 bits before its shift, since a byte of 0x80 or more shifted by 24
// would not fit a signed int. The bytes 72 B5 4A 86 give 0x864AB572. The caller makes sure that
// four bytes are there.
uint32_t le32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Decodes one UTF-8 character of a PSF2 table; returns false at the end of the data.
bool utf8_next(const std::vector<uint8_t>& d, size_t& i, size_t end, uint32_t& cp) {
    if (i >= end) return false;
    uint8_t b = d[i++];
    // The lead byte tells how many continuation bytes follow, each adding six bits. C3 A9: one
    // more byte, cp starts as 0x03, then 0x03 << 6 | 0x29 = 0xE9. A character cut off by the end
    // of the data keeps the bits read so far and still returns true.
    int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    cp = more == 3 ? b & 0x07 : more == 2 ? b & 0x0F : more == 1 ? b & 0x1F : b;
    for (int k = 0; k < more && i < end; ++k) cp = cp << 6 | (d[i++] & 0x3F);
    return true;
}

// Reads an 8 x 8 PSF font and its Unicode table into glyphs of CP437 codes.
// The CP437 characters (other than 0) the console font has no glyph for;
// they stay blank, and the generated source lists them.
std::vector<int> blank_characters;

// The letters of the translations: drawn from the same console font by their
// Unicode names, and in the stroked font as a base glyph and a mark.
enum mark {
    none,
    acute,
    grave,
    circumflex,
    diaeresis,
    tilde,
    cedilla,
    ogonek,
    dot_above,
    bar,
    double_s,
    ligature_e,
    // Not a mark: compose turns the whole base glyph round, for the opening question and
    // exclamation marks.
    turned,
    doubled
};
// The code point finds the bitmap glyph in the console font; base and how are used only by compose
// for the stroked one. The base must be a printable ASCII character, as compose looks it up at
// base - 32.
struct extra_letter {
    uint32_t cp;
    char base;
    mark how;
};
// The order here is the order of the generated tables: entry k is font_extra_unicode[k],
// font_bitmap8_extra[k] and, after the 96 ASCII glyphs, font_stroke_glyphs[96 + k].
constexpr extra_letter extra_letters[] = {
    {0xC0, 'A', grave},       {0xC1, 'A', acute},       {0xC2, 'A', circumflex}, {0xC3, 'A', tilde},
    {0xC4, 'A', diaeresis},   {0xC7, 'C', cedilla},     {0xC8, 'E', grave},      {0xC9, 'E', acute},
    {0xCA, 'E', circumflex},  {0xCB, 'E', diaeresis},   {0xCC, 'I', grave},      {0xCD, 'I', acute},
    {0xCE, 'I', circumflex},  {0xCF, 'I', diaeresis},   {0xD1, 'N', tilde},      {0xD2, 'O', grave},
    {0xD3, 'O', acute},       {0xD4, 'O', circumflex},  {0xD5, 'O', tilde},      {0xD6, 'O', diaeresis},
    {0xD9, 'U', grave},       {0xDA, 'U', acute},       {0xDB, 'U', circumflex}, {0xDC, 'U', diaeresis},
    {0x152, 'O', ligature_e}, {0xE0, 'a', grave},       {0xE1, 'a', acute},      {0xE2, 'a', circumflex},
    {0xE3, 'a', tilde},       {0xE4, 'a', diaeresis},   {0xE7, 'c', cedilla},    {0xE8, 'e', grave},
    {0xE9, 'e', acute},       {0xEA, 'e', circumflex},  {0xEB, 'e', diaeresis},  {0xEC, 'i', grave},
    {0xED, 'i', acute},       {0xEE, 'i', circumflex},  {0xEF, 'i', diaeresis},  {0xF1, 'n', tilde},
    {0xF2, 'o', grave},       {0xF3, 'o', acute},       {0xF4, 'o', circumflex}, {0xF5, 'o', tilde},
    {0xF6, 'o', diaeresis},   {0xF9, 'u', grave},       {0xFA, 'u', acute},      {0xFB, 'u', circumflex},
    {0xFC, 'u', diaeresis},   {0x153, 'o', ligature_e}, {0xDF, 's', double_s},   {0xBF, '?', turned},
    {0xA1, '!', turned},      {0xAB, '<', doubled},     {0xBB, '>', doubled},    {0x104, 'A', ogonek},
    {0x105, 'a', ogonek},     {0x106, 'C', acute},      {0x107, 'c', acute},     {0x118, 'E', ogonek},
    {0x119, 'e', ogonek},     {0x141, 'L', bar},        {0x142, 'l', bar},       {0x143, 'N', acute},
    {0x144, 'n', acute},      {0x15A, 'S', acute},      {0x15B, 's', acute},     {0x179, 'Z', acute},
    {0x17A, 'z', acute},      {0x17B, 'Z', dot_above},  {0x17C, 'z', dot_above},
};
constexpr size_t extra_count = sizeof extra_letters / sizeof extra_letters[0];

// Works in three steps: the header of either PSF version is reduced to the same few numbers, the
// Unicode table becomes a map from code point to glyph, and the wanted glyphs are copied out
// through that map. The extra array must have room for extra_count glyphs.
bool load_psf(const char* path, uint8_t glyphs[256][8], uint8_t extra[][8]) {
    std::vector<uint8_t> d;
    if (!read_gzip(path, d)) return false;
    size_t count = 0, height = 0, offset = 0, table = 0, bytes_per_glyph = 0;
    bool psf2 = false, has_table = false;
    // PSF version 1 has a four-byte header: two magic bytes, the mode, then the height. Glyphs are
    // always 8 pixels wide, one byte a row, so the height is also the size of a glyph in bytes.
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        count = (d[2] & 0x01) ? 512 : 256;
        has_table = (d[2] & 0x06) != 0;
        height = bytes_per_glyph = d[3];
        offset = 4;
    } else if (d.size() >= 32 && le32(d.data()) == 0x864AB572u) {
        // PSF version 2 keeps its header as little-endian 32-bit fields; the test for 32 bytes
        // above covers every one read here.
        psf2 = true;
        offset = le32(&d[8]);
        has_table = (le32(&d[12]) & 1) != 0;
        count = le32(&d[16]);
        bytes_per_glyph = le32(&d[20]);
        height = le32(&d[24]);
        if (le32(&d[28]) != 8) return fail("the console font is not 8 pixels wide");
    } else {
        return fail("not a PSF font");
    }
    if (height != 8) return fail("the console font is not 8 pixels high");
    // The Unicode table starts where the bitmaps end: a version 1 font of 256 glyphs has it at 4 +
    // 256 * 8 = 2052.
    table = offset + count * bytes_per_glyph;
    if (d.size() < table) return fail("truncated font");
    if (!has_table) return fail("the console font has no Unicode table");

    // Unicode code point -> glyph index, single code points only.
    std::map<uint32_t, size_t> index;
    size_t i = table;
    // The table has one entry per glyph, in glyph order and of varying length, so i runs on
    // through all of them while g counts. If the data ends early, the glyphs left over simply get
    // no names.
    for (size_t g = 0; g < count && i < d.size(); ++g) {
        bool in_sequence = false;
        if (psf2) {
            // In version 2 an entry is UTF-8 text ended by 0xFF, with 0xFE before each sequence of
            // combining characters. Neither byte can occur in UTF-8, so they can be tested before
            // decoding.
            while (i < d.size() && d[i] != 0xFF) {
                if (d[i] == 0xFE) {
                    // Stays set to the end of the entry, because single code points come before
                    // the sequences. Without it the parts of a sequence, such as a letter and a
                    // combining accent, would be taken as names of the whole glyph.
                    in_sequence = true;
                    ++i;
                    continue;
                }
                uint32_t cp;
                if (!utf8_next(d, i, d.size(), cp)) break;
                // emplace leaves an existing entry alone, so a code point named by two glyphs goes
                // to the first.
                if (!in_sequence) index.emplace(cp, g);
            }
            // Steps over the closing 0xFF, to the start of the next glyph's entry.
            ++i;
        } else {
            // Version 1 has the same layout in 16-bit little-endian units, with 0xFFFF as the end
            // and 0xFFFE before a sequence. The bytes 3A 26 make 0x263A, which is CP437 code 1.
            while (i + 1 < d.size()) {
                uint16_t u = static_cast<uint16_t>(d[i] | d[i + 1] << 8);
                i += 2;
                if (u == 0xFFFF) break;
                if (u == 0xFFFE) {
                    in_sequence = true;
                    continue;
                }
                if (!in_sequence) index.emplace(u, g);
            }
        }
    }
    for (int c = 0; c < 256; ++c) {
        auto it = index.find(cp437[c]);
        // An alternate is tried only when the character itself is missing: code 16 is 0x25BA, and
        // falls back to 0x25B6 if the font has no glyph of that name.
        for (const auto& alt : alternates)
            if (it == index.end() && alt[0] == cp437[c]) it = index.find(alt[1]);
        if (it == index.end()) {
            for (int r = 0; r < 8; ++r) glyphs[c][r] = 0;
            // Code 0 stays out of the list, so it counts neither towards the limit below nor in
            // the generated note.
            if (c != 0) blank_characters.push_back(c);
            continue;
        }
        for (int r = 0; r < 8; ++r) glyphs[c][r] = d[offset + it->second * bytes_per_glyph + r];
    }
    for (size_t k = 0; k < extra_count; ++k) {
        auto it = index.find(extra_letters[k].cp);
        // Stricter than for CP437: a translated text would show a hole, so one missing letter
        // stops the build.
        if (it == index.end()) return fail("the console font lacks a letter of the translations");
        for (int r = 0; r < 8; ++r) extra[k][r] = d[offset + it->second * bytes_per_glyph + r];
    }
    // A few gaps are expected (Debian's font lacks some of CP437's rarer
    // symbols); a build need not mention them.
    if (blank_characters.size() > 8) return fail("the console font lacks too many CP437 characters");
    return true;
}

// Coordinates are relative to the font's origin; left and right are the glyph's side bounds, which
// may lie outside its strokes. The pen-up pair still fits the int8_t table that main writes.
struct glyph {
    int left = 0, right = 0;
    std::vector<std::pair<int, int>> points;  // pen up as (-128, -128)
};

// Reads the 96 printable ASCII glyphs of a Hershey .jhf file; an entry may
// continue over several lines.
bool load_jhf(const char* path, std::vector<glyph>& out) {
    std::ifstream in(path);
    if (!in) return fail(std::string("cannot open ") + path);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string raw = ss.str();
    size_t pos = 0;
    while (out.size() < 96) {
        while (pos < raw.size() && (raw[pos] == '\n' || raw[pos] == '\r')) ++pos;
        // Too little left for the eight-character header means the end of the file; the count at
        // the end of the function decides whether that is an error.
        if (pos + 8 > raw.size()) break;
        // Characters 5 to 7 of the header hold the number of coordinate pairs, and that number
        // includes the first pair, which is the side bounds and no point.
        int pairs = std::atoi(raw.substr(pos + 5, 3).c_str());
        pos += 8;
        std::string body;
        // Line breaks are dropped rather than counted, so an entry wrapped over several lines
        // comes out whole. Spaces are kept, because the pen-up pair begins with one.
        while (body.size() < static_cast<size_t>(2 * pairs) && pos < raw.size()) {
            if (raw[pos] != '\n' && raw[pos] != '\r') body += raw[pos];
            ++pos;
        }
        if (pairs < 1 || body.size() < static_cast<size_t>(2 * pairs)) return fail("truncated stroke font");
        glyph g;
        // A coordinate is stored as a character, with 'R' as zero: the bounds "MW" become -5 and
        // 5, and a point "RF" becomes (0, -12).
        g.left = body[0] - 'R';
        g.right = body[1] - 'R';
        for (size_t k = 2; k + 1 < body.size(); k += 2) {
            if (body[k] == ' ' && body[k + 1] == 'R')
                g.points.emplace_back(-128, -128);
            else
                g.points.emplace_back(body[k] - 'R', body[k + 1] - 'R');
        }
        out.push_back(g);
    }
    // A glyph's place is its character: number n is ASCII 32 + n. compose and main rely on this
    // when they index by letter - 32.
    return out.size() == 96 ? true : fail("the stroke font has fewer than 96 glyphs");
}

// The stroked form of an extra letter: its base glyph and the mark, in the
// font's units (y grows downwards), the marks as a pen would draw them.
glyph compose(const std::vector<glyph>& strokes, const extra_letter& letter, int cap_top, int baseline) {
    const glyph& base = strokes[static_cast<size_t>(letter.base - 32)];
    glyph g = base;
    int top = baseline, left = 127, right = -127;
    for (auto [x, y] : base.points) {
        // The pen-up marker is no point; counted in, its -128 would become the left and top edge
        // of every letter with more than one stroke.
        if (x == -128) continue;
        top = std::min(top, y);
        left = std::min(left, x);
        right = std::max(right, x);
    }
    const int cx = (left + right) / 2, mid = (top + baseline) / 2;
    // With the letter's top at -12 this is -14, and an acute then runs from there up to -18.
    // Measuring from the letter itself puts the mark lower on a small letter than on a capital.
    const int above = top - 2;  // the foot of a mark over the letter
    // Lifts the pen first, or a line would join the letter's last point to the mark.
    auto stroke = [&](std::initializer_list<std::pair<int, int>> points) {
        g.points.emplace_back(-128, -128);
        for (auto p : points) g.points.push_back(p);
    };
    // Sets a second glyph to the right, its left bound moved overlap units inside the base's right
    // bound. With base.right 10, second.left -9 and overlap 5 the shift is 14. Pen-up markers must
    // not be shifted, and the right bound grows so that the letter advances by its full new width.
    auto beside = [&](const glyph& second, int overlap) {
        const int shift = base.right - second.left - overlap;
        g.points.emplace_back(-128, -128);
        for (auto [x, y] : second.points) g.points.emplace_back(x == -128 ? -128 : x + shift, y);
        g.right = second.right + shift;
    };
    switch (letter.how) {
    case none: break;
    case acute: stroke({{cx - 1, above}, {cx + 3, above - 4}}); break;
    case grave: stroke({{cx + 1, above}, {cx - 3, above - 4}}); break;
    case circumflex: stroke({{cx - 3, above}, {cx, above - 3}, {cx + 3, above}}); break;
    case diaeresis:
        stroke({{cx - 3, above - 2}, {cx - 3, above}});
        stroke({{cx + 3, above - 2}, {cx + 3, above}});
        break;
    case tilde: stroke({{cx - 4, above - 1}, {cx - 2, above - 3}, {cx + 2, above - 1}, {cx + 4, above - 3}}); break;
    case dot_above: stroke({{cx, above - 2}, {cx, above}}); break;
    case cedilla: stroke({{cx, baseline}, {cx, baseline + 2}, {cx + 2, baseline + 3}, {cx - 1, baseline + 5}}); break;
    case ogonek:
        stroke({{right - 1, baseline}, {right - 3, baseline + 2}, {right - 2, baseline + 4}, {right, baseline + 4}});
        break;
    // A short rising stroke across the left side at half height, where L and l have their stem.
    case bar: stroke({{left - 2, mid + 2}, {left + 4, mid - 2}}); break;
    case double_s: beside(strokes['s' - 32], 2); break;
    case ligature_e: beside(strokes[static_cast<size_t>((letter.base == 'O' ? 'E' : 'e') - 32)], 5); break;
    case doubled: beside(base, 3); break;
    case turned:
        // Upside down about the middle of the capitals, as Spanish opens a question.
        for (auto& [x, y] : g.points)
            if (x != -128) {
                // Mirrored about the middle of the side bounds, so the bounds themselves need no
                // change.
                x = base.left + base.right - x;
                // Flipped between cap top and baseline, then lowered by a third of the capitals'
                // height. With -12 and 9 this is 4 - y: the old top goes to 16, below the
                // baseline, and the old foot to -5.
                y = cap_top + baseline - y + (baseline - cap_top) / 3;
            }
        break;
    }
    return g;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: font_embed CONSOLE.psf.gz FONT.jhf OUTPUT.cpp\n");
        return 2;
    }
    static uint8_t bitmap[256][8];
    static uint8_t extra[extra_count][8];
    std::vector<glyph> strokes;
    if (!load_psf(argv[1], bitmap, extra) || !load_jhf(argv[2], strokes)) return 1;

    // Capitals run from the top of 'H' to its foot.
    int cap_top = 0, baseline = 0;
    // If the points of 'H' run from y = -12 to 9, these become the cap top and the baseline that
    // compose and the generated constants use.
    for (auto [x, y] : strokes['H' - 32].points) {
        if (x == -128) continue;
        cap_top = std::min(cap_top, y);
        baseline = std::max(baseline, y);
    }

    // The extra letters go in after the 96 ASCII glyphs, so the bases keep their places. compose
    // returns a finished copy before push_back may move the vector's storage.
    for (const extra_letter& letter : extra_letters) strokes.push_back(compose(strokes, letter, cap_top, baseline));

    std::ostringstream o;
    o << "// Generated at build time from " << argv[1] << " and " << argv[2] << ".\n";
    if (!blank_characters.empty()) {
        o << "// Left blank, missing from the console font: CP437";
        // Back to decimal after each code, as the stream would otherwise write all later numbers
        // in hex, without a prefix.
        for (int c : blank_characters) o << " 0x" << std::hex << c << std::dec;
        o << ".\n";
    }
    o << "#include \"platform/surface/font_data.h\"\n\nconst uint8_t font_bitmap8[256][8] = {\n";
    for (int c = 0; c < 256; ++c) {
        o << "    {";
        // Converted to int because a stream prints a uint8_t as a character, not as a number.
        for (int r = 0; r < 8; ++r) o << (r ? "," : "") << int{bitmap[c][r]};
        o << "},\n";
    }
    o << "};\n\nconst int font_extra_count = " << extra_count << ";\nconst uint32_t font_extra_unicode[" << extra_count
      << "] = {";
    for (const extra_letter& letter : extra_letters) o << letter.cp << ",";
    o << "};\nconst uint8_t font_bitmap8_extra[" << extra_count << "][8] = {\n";
    for (size_t k = 0; k < extra_count; ++k) {
        o << "    {";
        for (int r = 0; r < 8; ++r) o << (r ? "," : "") << int{extra[k][r]};
        o << "},\n";
    }
    o << "};\n\nconst stroke_glyph font_stroke_glyphs[" << strokes.size() << "] = {\n";
    // All points go into one flat table, and a glyph's row holds its bounds, the index of its
    // first point and its number of points. If the first two glyphs have 0 and 8 points, the third
    // starts at 8. The points below must be written in the same order.
    size_t first = 0;
    for (const glyph& g : strokes) {
        o << "    {" << g.left << "," << g.right << "," << first << "," << g.points.size() << "},\n";
        first += g.points.size();
    }
    o << "};\n\nconst int8_t font_stroke_points[][2] = {\n";
    for (const glyph& g : strokes) {
        o << "   ";
        for (auto [x, y] : g.points) o << " {" << x << "," << y << "},";
        o << "\n";
    }
    o << "};\n\nconst int font_stroke_cap_top = " << cap_top << ";\nconst int font_stroke_baseline = " << baseline
      << ";\n";

    std::ofstream out(argv[3]);
    out << o.str();
    // Closed before the test, since the last buffered bytes are written only now and a full disk
    // may show up only here.
    out.close();
    if (!out) {
        std::fprintf(stderr, "font_embed: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
