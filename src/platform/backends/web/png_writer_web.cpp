// In the page a picture of the screen is the canvas itself, kept by the page
// under the file's name, for a test to compare with the desktop's.
#include <string>

#include "platform/backends/backend.h"
#include "platform/backends/web/web_page.h"
#include "platform/surface/png_writer.h"

bool write_png(const char* path, const surface_view&, std::string*) {
    active_backend().present();
    std::string name(path);
    size_t slash = name.rfind('/');
    web_keep_picture(name.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
    return true;
}
