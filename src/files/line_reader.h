// Reads a file, or text already in memory, as lines the way the HEX loaders want
// them: at most 1023 characters at a time (a longer line comes as several), any
// byte allowed.
#pragma once

#include <cstddef>
#include <cstdio>

class line_reader {
  public:
    static constexpr std::size_t line_size = 1024;

    explicit line_reader(std::FILE* file) : file_(file) {}
    // The lines of size bytes at data, handed out where they lie (a mapped file
    // needs no copy); the bytes must stay until the reading ends.
    line_reader(const char* data, std::size_t size) : block_(data), filled_(size) {}
    // The next line in line() with its length, the line end (LF or CR LF) not
    // counted; NUL bytes and all other bytes count as characters. The line is not
    // terminated: nothing may be read at or beyond line() + length(). False at the
    // end of the file or on a read error.
    bool next();
    const char* line() const { return line_; }
    std::size_t length() const { return length_; }
    // The number of the file line (from 1) that line() comes from; the pieces of a
    // line longer than the buffer share its number, so a message can point at it.
    unsigned long number() const { return number_; }
    // True when the reading stopped on a read error rather than at the end of the file.
    bool failed() const { return file_ && std::ferror(file_) != 0; }

    // The characters of the block at hand not handed out yet: a caller that can
    // tell from a line's own first characters where it ends takes it with
    // take_line, without the search for its end. Nothing ahead when the block is
    // used up (next() reads the following one).
    const char* ahead() const { return block_ + pos_; }
    std::size_t ahead_length() const { return filled_ - pos_; }
    // Hands out the next length characters as the next line, as next() would: the
    // caller has seen that none of them is a LF and that a line end of end_length
    // characters (LF, or CR LF) follows them, all within ahead_length() and
    // line_size - 1.
    void take_line(std::size_t length, std::size_t end_length) {
        line_ = block_ + pos_;
        length_ = length;
        pos_ += length + end_length;
        number_ = next_number_++;
    }

  private:
    bool refill();
    bool gather();
    void finish(std::size_t taken, bool ended);

    std::FILE* file_ = nullptr;
    char storage_[1 << 16];
    const char* block_ = storage_;  // text in memory is one block, handed out from the start
    std::size_t pos_ = 0, filled_ = 0;
    char gathered_[line_size];  // a line that runs over the end of a block
    const char* line_ = gathered_;
    std::size_t length_ = 0;
    unsigned long number_ = 0, next_number_ = 1;
};
