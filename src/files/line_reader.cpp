#include "files/line_reader.h"

#include <cstring>

bool line_reader::refill() {
    pos_ = 0;
    filled_ = std::fread(block_, 1, sizeof block_, file_);
    return filled_ > 0;
}

bool line_reader::next() {
    std::size_t n = 0;
    bool ended = false;  // a line end was read
    while (n < line_size - 1) {
        if (pos_ == filled_ && !refill()) break;
        std::size_t room = line_size - 1 - n, avail = filled_ - pos_;
        std::size_t take = avail < room ? avail : room;
        const char* from = block_ + pos_;
        const void* nl = std::memchr(from, '\n', take);
        std::size_t part = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - from) + 1 : take;
        std::memcpy(line_ + n, from, part);
        n += part;
        pos_ += part;
        if (nl) {
            ended = true;
            break;
        }
    }
    if (n == 0) return false;
    line_[n] = 0;
    length_ = n;
    if (ended) --length_;
    if (length_ > 0 && line_[length_ - 1] == '\r') --length_;
    return true;
}
