#include "files/line_reader.h"

#include <cstring>

bool line_reader::refill() {
    pos_ = 0;
    filled_ = 0;
    if (!file_) return false;  // text in memory is the one block there is
    filled_ = std::fread(storage_, 1, sizeof storage_, file_);
    return filled_ > 0;
}

void line_reader::finish(std::size_t taken, bool ended) {
    number_ = next_number_;
    if (ended) ++next_number_;
    length_ = ended ? taken - 1 : taken;
    if (length_ > 0 && line_[length_ - 1] == '\r') --length_;
}

bool line_reader::next() {
    if (pos_ == filled_ && !refill()) return false;
    const std::size_t avail = filled_ - pos_;
    const std::size_t take = avail < line_size - 1 ? avail : line_size - 1;
    const char* from = block_ + pos_;
    const char* nl = static_cast<const char*>(std::memchr(from, '\n', take));
    if (nl == nullptr && avail < line_size - 1) return gather();
    // The whole line lies in the block: hand it out where it is.
    const std::size_t part = nl ? static_cast<std::size_t>(nl - from) + 1 : take;
    line_ = from;
    pos_ += part;
    finish(part, nl != nullptr);
    return true;
}

// A line that runs over the end of the block (or ends the file without a line end)
// is gathered in its own buffer.
bool line_reader::gather() {
    std::size_t n = 0;
    bool ended = false;
    while (n < line_size - 1) {
        if (pos_ == filled_ && !refill()) break;
        std::size_t room = line_size - 1 - n, avail = filled_ - pos_;
        std::size_t take = avail < room ? avail : room;
        const char* from = block_ + pos_;
        const void* nl = std::memchr(from, '\n', take);
        std::size_t part = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - from) + 1 : take;
        std::memcpy(gathered_ + n, from, part);
        n += part;
        pos_ += part;
        if (nl) {
            ended = true;
            break;
        }
    }
    if (n == 0) return false;
    line_ = gathered_;
    finish(n, ended);
    return true;
}
