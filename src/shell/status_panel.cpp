#include "shell/status_panel.h"

#include <cstring>

#include "buffer/buffer.h"
#include "card/card.h"
#include "catalogue/catalogue.h"
#include "console/screen.h"
#include "operations/progress_hooks.h"
#include "platform/platform.h"
#include "shell/app_state.h"

using platform::plat;

const char* const vpp_texts[5] = {"12.5 V", " 13 V ", " 21 V ", " 25 V ", "Unuse"};

void show_maker() {
    scr_goto(5, 45);
    scr_printf("Mfr.:%s", maker_table[device_choice.maker_index].name + 3);
}

void show_type() {
    scr_clear(6, 45, 6, 63);
    char name[22];
    std::strncpy(name, chosen_row().label + 2, sizeof name - 1);
    name[sizeof name - 1] = 0;
    if (char* space = std::strchr(name, ' ')) *space = 0;
    scr_goto(6, 45);
    scr_printf("TYPE: %s", name);
}

void show_vpp() {
    scr_clear(6, 65, 6, 78);
    scr_goto(6, 65);
    scr_printf("VPP: %s", vpp_texts[card_state.device.vpp_index]);
}

void show_speed() {
    scr_clear(7, 45, 7, 61);
    scr_goto(7, 45);
    scr_printf("SPEED:%s", speed_names[card_state.device.algorithm & 3]);
}

void show_prom() {
    scr_goto(15, 44);
    scr_printf("PROM START:%05lX", static_cast<unsigned long>(work_range.prom_start));
    scr_goto(16, 44);
    scr_printf("PROM   END:%05lX", static_cast<unsigned long>(card_state.device.size - 1));
}

void show_io_addr() {
    scr_goto(14, 62);
    scr_printf("I/O  ADDR:  %03XH", card_state.io_base);
}

void show_counter() {
    scr_goto(10, 62);
    scr_printf("COUNTER:   %05lX", static_cast<unsigned long>(op_state.addr_counter));
}

void show_buffer() {
    scr_goto(9, 44);
    scr_printf("BUFF  PC  MEMORY ");
    scr_goto(10, 44);
    scr_printf("BUFF  SIZE:%4ldK", static_cast<long>(buffer_state.buf_capacity / 1024));
    scr_goto(12, 44);
    scr_printf("BUFF START:%05lX", static_cast<unsigned long>(work_range.buf_start));
    scr_goto(13, 44);
    scr_printf("BUFF   END:%05lX", static_cast<unsigned long>(work_range.buf_end));
    show_checksum();
}

void show_checksum() {
    cursor_hide();
    spinner_pos = platform::video_memory::offset(16, 73);
    platform::timer_hook saved = plat().get_timer_hook();
    plat().set_timer_hook(tick_spinner);
    scr_puts_at(16, 62, "CHECK  SUM:");
    scr_puts_attr(16, 74, "Doing", 0x14F);
    scr_goto(16, 78);
    buf_checksum_refresh();
    plat().set_timer_hook(saved);
    scr_clear(16, 73, 16, 78);
    scr_attr_rect(16, 73, 16, 78, 0x1F);
    scr_goto(16, 73);
    scr_printf(" %04X", buffer_state.buf_checksum);
}

void fit_buffer_range(std::uint32_t capacity) {
    work_range.buf_start = 0;
    work_range.prom_start = 0;
    work_range.buf_end = buffer_state.buf_capacity == 0 ? 0 : card_state.device.size - 1;
    scr_puts_attr(9, 62, "                 ", 0x1F);
    if (work_range.buf_end < capacity) return;
    work_range.buf_end = capacity == 0 ? 0 : capacity - 1;
    scr_puts_attr(9, 62, "BUFFER NOT ENOUGH", 0x14F);
}
