// Adapters, modes, opening and closing graphics, and the colours a mode shows.
#include "platform/surface/surface_state.h"

surface_state g_surface;

namespace {

// One row of the mode table. The colour count must be a power of two, because gfx_open turns it
// into a bit mask by subtracting one.
struct mode_info {
    int16_t driver, mode;
    int width, height, colours;
    int cga_palette;  // -1 unless a 320 x 200 four-colour mode
};

// Each driver and mode pair appears once, so find_mode can stop at the first match. A driver
// exists for gfx_open exactly when it has a row here.
constexpr mode_info modes[] = {
    {GFX_CGA, 0, 320, 200, 4, 0},      {GFX_CGA, 1, 320, 200, 4, 1},     {GFX_CGA, 2, 320, 200, 4, 2},
    {GFX_CGA, 3, 320, 200, 4, 3},      {GFX_CGA, 4, 640, 200, 2, -1},    {GFX_MCGA, 0, 320, 200, 4, 0},
    {GFX_MCGA, 1, 320, 200, 4, 1},     {GFX_MCGA, 2, 320, 200, 4, 2},    {GFX_MCGA, 3, 320, 200, 4, 3},
    {GFX_MCGA, 4, 640, 200, 2, -1},    {GFX_MCGA, 5, 640, 480, 2, -1},   {GFX_EGA, 0, 640, 200, 16, -1},
    {GFX_EGA, 1, 640, 350, 16, -1},    {GFX_EGA64, 0, 640, 200, 16, -1}, {GFX_EGA64, 1, 640, 350, 4, -1},
    {GFX_EGAMONO, 3, 640, 350, 2, -1}, {GFX_HERC, 0, 720, 348, 2, -1},   {GFX_VGA, 0, 640, 200, 16, -1},
    {GFX_VGA, 1, 640, 350, 16, -1},    {GFX_VGA, 2, 640, 480, 16, -1},
};

// Adapter codes the period's library knew but for which there is no built-in driver.
bool known_without_driver(int16_t driver) { return driver == 6 || driver == 8 || driver == 10; }

// Modes need not start at 0 or be contiguous: GFX_EGAMONO has a single row, mode 3, so 3 is the
// answer there. A driver without rows yields 0, not -1.
int16_t highest_mode(int16_t driver) {
    int16_t best = -1;
    for (const mode_info& m : modes)
        if (m.driver == driver && m.mode > best) best = m.mode;
    return best < 0 ? 0 : best;
}

const mode_info* find_mode(int16_t driver, int16_t mode) {
    for (const mode_info& m : modes)
        if (m.driver == driver && m.mode == mode) return &m;
    return nullptr;
}

// Lets gfx_open tell an unknown driver from a known driver asked for a mode it lacks.
bool has_driver(int16_t driver) {
    for (const mode_info& m : modes)
        if (m.driver == driver) return true;
    return false;
}

constexpr int16_t status_not_detected = -2;
constexpr int16_t status_file_not_found = -3;
constexpr int16_t status_invalid_driver = -4;
constexpr int16_t status_invalid_mode = -10;

constexpr uint32_t ega_rgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Indexes into ega_rgb for pixel values 1 to 3; value 0 shows the background instead. In palette
// 0, pixel value 2 takes entry 12, which is 0xFF5555.
constexpr int cga_palettes[4][3] = {
    {10, 12, 14},
    {11, 13, 15},
    {2, 4, 6},
    {3, 5, 7},
};

// Indexed by g_surface.monitor, which surface_set_monitor keeps within 0 to 2.
constexpr uint32_t phosphors[3] = {0xFFFFFF, 0xFFB000, 0x33FF33};

}  // namespace

int16_t gfx_register_builtins() { return 0; }

// Takes effect at the next gfx_detect or gfx_open; a surface already open keeps its mode. A
// negative mode asks gfx_detect for the adapter's highest one.
void surface_set_adapter(int16_t driver, int16_t mode) {
    g_surface.adapter = driver;
    g_surface.adapter_mode = mode;
}

void surface_set_monitor(int monitor) { g_surface.monitor = (monitor >= 0 && monitor < 3) ? monitor : 0; }

// Returns the previous hook so that a caller can put it back later. A null hook turns
// surface_charge into a no-op.
surface_work_kind_hook surface_set_work_kind_hook(surface_work_kind_hook hook) {
    surface_work_kind_hook before = g_surface.kind_hook;
    g_surface.kind_hook = hook;
    return before;
}

void gfx_detect(int16_t* driver, int16_t* mode) {
    if (g_surface.adapter == GFX_NONE_ADAPTER) {
        *driver = GFX_NONE_ADAPTER;
        *mode = 0;
        return;
    }
    *driver = g_surface.adapter;
    *mode = g_surface.adapter_mode >= 0 ? g_surface.adapter_mode : highest_mode(g_surface.adapter);
}

int16_t gfx_open(int16_t driver, int16_t mode, const char*) {
    if (g_surface.adapter == GFX_NONE_ADAPTER) return status_not_detected;
    // Driver 0 replaces both by-value arguments, so the mode the caller passed is ignored. The
    // detected pair still goes through the checks below, since surface_set_adapter stores whatever
    // it is given.
    if (driver == 0) gfx_detect(&driver, &mode);  // autodetect
    if (!has_driver(driver)) return known_without_driver(driver) ? status_file_not_found : status_invalid_driver;
    const mode_info* m = find_mode(driver, mode);
    if (!m) return status_invalid_mode;

    surface_state& s = g_surface;
    // All failing returns come before this point, so a refused open leaves the previous surface
    // and its pixels as they were. The assign sizes the buffer to one byte a pixel and zeroes it,
    // also when the same mode is opened again.
    s.fb.assign(static_cast<size_t>(m->width) * m->height, 0);
    s.width = m->width;
    s.height = m->height;
    s.open = true;
    s.driver = driver;
    s.mode = mode;
    s.colour_count = m->colours;
    s.two_colour = m->colours == 2;
    // 16 colours give mask 15, 4 give 3 and 2 give 1. The mask is also the highest colour index,
    // which is why it serves below as the starting drawing and fill colour.
    s.colour_mask = static_cast<uint8_t>(m->colours - 1);
    s.cga_palette = m->cga_palette;
    s.background = 0;
    s.colour = s.colour_mask;
    s.fill_colour = s.colour_mask;
    s.fill_pattern = 1;
    s.text = {0, 0, 1, 0, 2};
    // Needs the width and height stored above, so it has to follow them. The corners are
    // inclusive, hence the minus one.
    gfx_set_viewport(0, 0, static_cast<int16_t>(s.width - 1), static_cast<int16_t>(s.height - 1), 1);
    return 0;
}

const char* gfx_error_text(int16_t status) {
    switch (status) {
    case 0: return "No error";
    case -1: return "Graphics not initialized";
    case status_not_detected: return "Graphics hardware not detected";
    case status_file_not_found: return "Device driver file not found";
    case status_invalid_driver: return "Invalid device driver";
    case status_invalid_mode: return "Invalid graphics mode for selected driver";
    default: return "Graphics error";
    }
}

void gfx_close() {
    surface_state& s = g_surface;
    // Clearing alone would keep the capacity; shrink_to_fit asks for the memory to be given back.
    // Pixel pointers from an earlier surface_current are invalid after this.
    s.fb.clear();
    s.fb.shrink_to_fit();
    s.width = s.height = 0;
    s.open = false;
    // With left 0 and right -1 the rectangle is empty, so surface_plot_abs and surface_hspan_abs
    // return 0 before they index the emptied buffer.
    s.clip = {0, 0, -1, -1};
    s.vp_l = s.vp_t = 0;
    s.vp_r = s.vp_b = -1;
}

// Gives -1 while the surface is closed, because the width is then 0.
int16_t gfx_max_x() { return static_cast<int16_t>(g_surface.width - 1); }
int16_t gfx_max_y() { return static_cast<int16_t>(g_surface.height - 1); }

// The view borrows the pixels but carries its own palette. Its pointer lasts until the next
// gfx_open or gfx_close, and a later change of background or monitor shows only in a newly taken
// view.
surface_view surface_current() {
    const surface_state& s = g_surface;
    surface_view v{};
    v.pixels = s.open ? s.fb.data() : nullptr;
    v.width = s.width;
    v.height = s.height;

    uint32_t base[16] = {};
    if (s.two_colour) {
        // Only these two drivers take the monitor's tint; the other two-colour modes show plain
        // white on black.
        bool mono = s.driver == GFX_HERC || s.driver == GFX_EGAMONO;
        base[1] = mono ? phosphors[s.monitor] : 0xFFFFFF;
    } else if (s.cga_palette >= 0) {
        base[0] = ega_rgb[s.background & 15];
        for (int i = 0; i < 3; ++i) base[i + 1] = ega_rgb[cga_palettes[s.cga_palette][i]];
    } else {
        // GFX_EGA64 mode 1 also lands here, having four colours but no CGA palette. Its mask of 3
        // then leaves just the first four entries in use.
        for (int i = 1; i < 16; ++i) base[i] = ega_rgb[i];
        base[0] = ega_rgb[s.background & 15];
    }
    // Fills all 256 entries so that any byte in the buffer has a colour, even one with bits above
    // the mask. With mask 3, byte 6 shows as entry 2; in a two-colour mode it shows as entry 1.
    for (int b = 0; b < 256; ++b) {
        int c = s.two_colour ? (b != 0) : (b & s.colour_mask);
        v.palette[b] = base[c];
    }
    return v;
}
