/*
 * Turns a compiled catalogue's bytes into a map from English text to translation. load_file
 * gathers a file's bytes and hands them to read, which settles the byte order, checks the header
 * and walks two parallel tables of strings into texts_, where find looks texts up. Both loaders
 * empty the map first and leave it empty on failure, so a pointer from find must not be kept
 * across another load.
 */
#include "language/mo_catalogue.h"

#include <fstream>
#include <iterator>

namespace {

constexpr uint32_t mo_magic = 0x950412DEu;
constexpr size_t max_catalogue_bytes = 16u << 20;

struct reader {
    const std::vector<uint8_t>& d;
    bool swapped;
    bool word(size_t at, uint32_t& out) const {
        // The first test keeps the subtraction from wrapping: of 20 bytes, at 16 passes and at 17
        // fails.
        if (at > d.size() || d.size() - at < 4) return false;
        out = swapped
                  ? uint32_t{d[at]} << 24 | uint32_t{d[at + 1]} << 16 | uint32_t{d[at + 2]} << 8 | d[at + 3]
                  : uint32_t{d[at]} | uint32_t{d[at + 1]} << 8 | uint32_t{d[at + 2]} << 16 | uint32_t{d[at + 3]} << 24;
        return true;
    }
    // The string of table entry i: its length and offset, inside the data.
    bool text(uint32_t table, uint32_t i, std::string& out) const {
        uint32_t length = 0, offset = 0;
        // Each entry takes eight bytes, so entry 3 of a table at 28 starts at 52.
        const size_t at = size_t{table} + size_t{i} * 8;
        if (!word(at, length) || !word(at + 4, offset)) return false;
        if (offset > d.size() || d.size() - offset < size_t{length}) return false;
        out.assign(reinterpret_cast<const char*>(d.data()) + offset, length);
        return true;
    }
};

}  // namespace

bool mo_catalogue::read(const std::vector<uint8_t>& bytes, std::string* why) {
    texts_.clear();
    auto fail = [&](const char* what) {
        texts_.clear();
        if (why) *why = what;
        return false;
    };
    uint32_t magic = 0;
    reader r{bytes, false};
    if (!r.word(0, magic)) return fail("too short for a catalogue");
    if (magic != mo_magic) {
        r.swapped = true;
        // The result needs no check, as the same four bytes were read just before.
        r.word(0, magic);
        if (magic != mo_magic) return fail("not a compiled catalogue (.mo)");
    }
    uint32_t revision = 0, count = 0, originals = 0, translations = 0;
    if (!r.word(4, revision) || !r.word(8, count) || !r.word(12, originals) || !r.word(16, translations))
        return fail("truncated header");
    // Only the upper half counts: 0x00010001 gives 1 and passes, 0x00020000 gives 2 and fails.
    if (revision >> 16 > 1) return fail("a catalogue revision this program does not know");
    for (uint32_t i = 0; i < count; ++i) {
        std::string english, translated;
        if (!r.text(originals, i, english) || !r.text(translations, i, translated))
            return fail("an entry outside the file");
        // A context ("ctx\4msgid") is not used by the screens; plural forms
        // give their first (singular) form to the singular English.
        if (english.empty() || english.find('\4') != std::string::npos) continue;
        const size_t plural = english.find('\0');
        if (plural != std::string::npos) english.resize(plural);
        const size_t first_form = translated.find('\0');
        if (first_form != std::string::npos) translated.resize(first_form);
        // emplace leaves an existing key alone, so of two entries with the same English the first
        // one translated wins.
        if (!translated.empty()) texts_.emplace(std::move(english), std::move(translated));
    }
    return true;
}

bool mo_catalogue::load_file(const std::string& path, std::string* why) {
    texts_.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (why) *why = "cannot be opened";
        return false;
    }
    std::vector<uint8_t> bytes;
    char buf[8192];
    // A short last block fails the read but still counts: 10000 bytes arrive as 8192 and then
    // 1808, and the next read, getting nothing, ends the loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buf, buf + in.gcount());
        if (bytes.size() > max_catalogue_bytes) {
            if (why) *why = "too large for a catalogue";
            return false;
        }
    }
    return read(bytes, why);
}

const std::string* mo_catalogue::find(const std::string& english) const {
    const auto it = texts_.find(english);
    return it == texts_.end() ? nullptr : &it->second;
}
