#include "operations/op_context.h"

#include "card/card.h"
#include "operations/program_frame.h"

op_context context_of_selection(op_report& report) {
    op_context c{.report = report, .buffer = buffer_state};
    c.range = work_range;
    c.props = current_props();
    c.device = card_state.device;
    c.loop = program_loop_of(c.device);
    return c;
}
