// The header checks a voice file must pass before any of it is played.
#include "speech/voc.h"

voc_check voc_check_header(const uint8_t* data, size_t size) {
    // The size test must come first: bytes 22 to 25 are read below without another check.
    if (size < voc_header_size) return voc_check::too_short;
    if (size >= voc_size_limit) return voc_check::too_long;
    const unsigned version = data[22] | data[23] << 8;
    const unsigned validity = data[24] | data[25] << 8;
    // Cut to 16 bits like the stored word: version 0x010A gives 0xFEF5 + 0x1234 = 0x11129, kept as
    // 0x1129.
    if (validity != ((~version + 0x1234u) & 0xFFFFu)) return voc_check::bad_validity;
    return voc_check::ok;
}

const char* voc_check_text(voc_check result) {
    switch (result) {
    case voc_check::ok: return "accepted";
    case voc_check::too_short: return "shorter than 26 bytes";
    case voc_check::bad_validity: return "the validity word does not match the version";
    case voc_check::too_long: return "1 MiB or longer";
    }
    return "?";
}
