// Reads the screen of the X server in DISPLAY, for the real-window tests:
//
//   e2e_screenpixels X Y          prints the colour of the root window's pixel X Y as #RRGGBB
//   e2e_screenpixels X Y W H      prints how many colours the rectangle holds
//
// One request to the server, so a test can poll a pixel many times a second; ImageMagick's
// import takes a tenth of a second and more for the same answer. Exits with 1 when the server
// cannot be reached or the rectangle does not lie on the screen, 2 on a usage error.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string_view>
#include <xcb/xcb.h>

namespace {

bool parse(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

int fail(const char* message) {
    std::fprintf(stderr, "e2e_screenpixels: %s\n", message);
    return 1;
}

struct ConnectionCloser {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

} // namespace

int main(int argc, char** argv) {
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;
    const bool one = argc == 3;
    if ((argc != 3 && argc != 5) || !parse(argv[1], x) || !parse(argv[2], y) ||
        (!one && (!parse(argv[3], width) || !parse(argv[4], height)))) {
        std::fprintf(stderr, "usage: e2e_screenpixels X Y [W H]\n");
        return 2;
    }

    int screenNumber = 0;
    const std::unique_ptr<xcb_connection_t, ConnectionCloser> connection(
        xcb_connect(nullptr, &screenNumber));
    if (xcb_connection_has_error(connection.get()) != 0)
        return fail("cannot reach the X server named in DISPLAY");
    const xcb_setup_t* setup = xcb_get_setup(connection.get());
    auto screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return fail("no such screen");
    const xcb_screen_t* screen = screens.data;
    if (width < 1 || height < 1 || x < 0 || y < 0 || x + width > screen->width_in_pixels ||
        y + height > screen->height_in_pixels)
        return fail("the rectangle does not lie on the screen");

    // Only true colour with 8 bits a channel in 32-bit pixels, which is what the tests' Xvfb
    // serves (-screen 0 WxHx24).
    int bitsPerPixel = 0;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0;
         xcb_format_next(&formats)) {
        if (formats.data->depth == screen->root_depth)
            bitsPerPixel = formats.data->bits_per_pixel;
    }
    const xcb_visualtype_t* visual = nullptr;
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem > 0;
         xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0;
             xcb_visualtype_next(&visuals)) {
            if (visuals.data->visual_id == screen->root_visual)
                visual = visuals.data;
        }
    }
    if (screen->root_depth != 24 || bitsPerPixel != 32 || visual == nullptr ||
        visual->red_mask != 0xFF0000U || visual->green_mask != 0xFF00U ||
        visual->blue_mask != 0xFFU)
        return fail("the screen is not 24-bit RGB colour in 32-bit pixels");

    const auto cookie = xcb_get_image(
        connection.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, static_cast<int16_t>(x),
        static_cast<int16_t>(y), static_cast<uint16_t>(width), static_cast<uint16_t>(height), ~0U);
    xcb_generic_error_t* error = nullptr;
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(connection.get(), cookie, &error), &std::free);
    std::free(error);
    if (!reply)
        return fail("the server refused to give the image");
    const uint8_t* data = xcb_get_image_data(reply.get());
    const int length = xcb_get_image_data_length(reply.get());
    // Rows are padded to the scanline unit, which is at most 32 bits: 32-bit pixels need none.
    if (length < width * height * 4)
        return fail("the server sent less image than asked for");

    const bool lsbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    std::set<uint32_t> colours;
    for (int i = 0; i < width * height; ++i) {
        const uint8_t* p = data + static_cast<std::ptrdiff_t>(i) * 4;
        const uint32_t pixel =
            lsbFirst ? (p[2] << 16U | p[1] << 8U | p[0]) : (p[1] << 16U | p[2] << 8U | p[3]);
        colours.insert(pixel & 0xFFFFFFU);
    }
    if (one)
        std::printf("#%06X\n", *colours.begin());
    else
        std::printf("%zu\n", colours.size());
    return 0;
}
