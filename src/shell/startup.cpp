#include "shell/startup.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "buffer/buffer.h"
#include "card/card.h"
#include "card/delays.h"
#include "console/fatal.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "operations/panel_refresh.h"
#include "operations/progress_hooks.h"
#include "platform/dirs.h"
#include "platform/platform.h"
#include "shell/app_state.h"
#include "shell/main_loop.h"
#include "shell/main_screen.h"
#include "shell/menu_bar.h"
#include "shell/settings.h"
#include "shell/status_panel.h"

using platform::plat;

void allocate_buffer() {
    std::uint32_t size = buffer_state.buf_request;
    for (;;) {
        if (std::uint8_t* block = plat().alloc_block(size)) {
            // A defined start, and the one a fresh chip has: erased, all FF.
            std::memset(block, 0xFF, size);
            buffer_state.buf_base = block;
            return;
        }
        if (size < 0x8000) break;
        size >>= 1;
        buffer_state.buf_request = size;
    }
    buffer_state.buf_request = 0;
    beep_alert();
}

void free_buffer() {
    if (buffer_state.buf_base) plat().free_block(buffer_state.buf_base);
    buffer_state.buf_base = nullptr;
}

namespace {

void remember_start_dir() {
    startup_dir.saved_drive = platform::get_current_drive();
    char dir[sizeof startup_dir.saved_dir - 1];
    // Kept as a path the system can change to: a separator, then the directory. When
    // it cannot be read, it stays empty and the quit writes the settings wherever the
    // program then is, rather than into the root.
    if (platform::get_current_dir(startup_dir.saved_drive, dir, sizeof dir) != 0)
        startup_dir.saved_dir[0] = 0;
    else
        std::snprintf(startup_dir.saved_dir, sizeof startup_dir.saved_dir, "/%s", dir);
}

void draw_status_panel() {
    show_maker();
    show_type();
    show_speed();
    show_vpp();
    vpp_select();
    show_prom();
    show_io_addr();
    show_counter();
    buffer_state.checksum_stale = 0;
    show_buffer();
}

void draw_bars() {
    scr_puts_at(0, 0, menu_bar_text);
    paint_menu_hotkeys(menu_state.current_menu);
    paint_menu_hotkeys(menu_none);
    paint_function_bar();
}

bool card_started = false;
bool display_opened = false;

// Everything a run may have left behind, so that a test can run the program again.
void fresh_run() {
    app_state_reset();
    panel_refresh = {show_counter, show_checksum};
    delay_reset();
    spinner_phase = 0;
    plat().video.clear();
    card_started = display_opened = false;
}

int run() {
    buffer_state.buf_request = buffer_state.buf_capacity = 0x100000;
    remember_start_dir();
    read_settings(settings_file_name);
    if (!video_init()) return 1;
    if (!plat().display_open()) return 1;
    display_opened = true;
    scr_clear(0, 0, 24, 79);
    card_init();
    card_started = true;
    select_chosen_device();
    socket_configure();
    if (plat().ports().wants_delay_calibration()) delay_calibrate();
    draw_main_screen();
    draw_status_panel();
    draw_bars();
    allocate_buffer();
    buffer_state.buf_capacity = buffer_state.buf_request;
    fit_buffer_range(buffer_state.buf_capacity);
    show_type();
    show_prom();
    show_io_addr();
    buffer_state.checksum_stale = 1;
    show_buffer();
    try {
        main_loop();
    } catch (const program_stop&) {
        // A stop signal while the program waited for a key: the socket goes idle
        // at once, then the program leaves as a quit does.
        card_idle();
    }
    shutdown();
    return 0;
}

// Whatever way the run ended, the socket is left unpowered with VPP off and the
// terminal is given back.
void end_run(platform::Platform& p) {
    if (card_started) card_idle();
    if (display_opened) p.display_close();
    card_started = display_opened = false;
    free_buffer();
}

}  // namespace

int programmer_main(platform::Platform& p) {
    platform::set_platform(&p);
    fresh_run();
    int status;
    try {
        status = run();
    } catch (const program_exit& e) {
        status = e.status;
    } catch (const program_stop&) {
        status = 0;  // a stop before the main loop: the status is the signal's, below
    } catch (const std::bad_alloc&) {
        // Memory the program needs at start (or later) cannot be had: a message
        // and status 1, with the card idle and the terminal given back.
        end_run(p);
        p.report_error("programmer: out of memory; it needs more than the limits allow (see ulimit -v)\n");
        return 1;
    } catch (...) {
        // Nothing should get here; if something does, the chip and the terminal
        // are still put right before it goes on.
        end_run(p);
        throw;
    }
    end_run(p);
    // Ended by a stop signal: the status a shell shows for that signal.
    if (const int sig = platform::stop_requested()) return 128 + sig;
    return status;
}
