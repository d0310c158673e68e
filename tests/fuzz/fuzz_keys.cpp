// The key-script parser: any text parses or is refused with a reason, and
// what it gives are items the player can deliver.
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "platform/input/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<script_item> items;
    std::string why;
    if (!parse_key_script(text, &items, &why)) {
        FUZZ_REQUIRE(!why.empty());
        return 0;
    }
    FUZZ_REQUIRE(items.size() <= size);  // each item takes at least one character
    for (const script_item& item : items) {
        if (item.kind == script_item::key)
            FUZZ_REQUIRE(item.code >= 0 && item.code <= 255 && item.scan >= 0 && item.scan <= 255);
    }
    return 0;
}
