// Terminal input to PC key codes. The terminal reader hands over what curses
// reads: single bytes (0-255, with UTF-8 still in pieces) and curses key codes
// for the sequences terminfo knows (arrows, page keys, function keys). The
// decoder turns them into the codes the program acts on: a character in the low
// byte, or a scan code in the high byte for keys without one.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// The PC key code of a curses key code (KEY_UP and so on); 0 when the program
// has no use for that key.
std::uint16_t key_of_curses(int curses_key);

// Alt with this letter (either case) as the PC gives it: the letter key's scan
// code in the high byte. 0 for anything that is not a letter.
std::uint16_t alt_key_of(int ch);

// Sequences that terminals commonly send for these keys besides the ones their
// terminfo entry names: a TERM that does not quite match the terminal (xterm's
// entry inside tmux, say) must not turn End into ESC [ 4 ~.
struct key_sequence {
    const char* text;
    int curses_key;
};
std::span<const key_sequence> extra_key_sequences();

class key_decoder {
  public:
    // One value from the terminal; finished keys go to out.
    void feed(int value, std::vector<std::uint16_t>& out);
    // The terminal has nothing more for now. Curses hands over an ESC only after
    // the ESC delay found no sequence behind it, so an ESC still waiting here was
    // pressed on its own.
    void end_of_input(std::vector<std::uint16_t>& out);

  private:
    void feed_fresh(int value, std::vector<std::uint16_t>& out);
    void feed_utf8_tail(int byte, std::vector<std::uint16_t>& out);

    bool esc_pending_ = false;
    char32_t utf8_value_ = 0;
    char32_t utf8_min_ = 0;     // below this the sequence was overlong
    int utf8_left_ = 0;         // continuation bytes still to come
};

}  // namespace platform
