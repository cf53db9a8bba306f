#include "platform/platform.h"

namespace platform {

namespace {
Platform* current = nullptr;
}

Platform& plat() { return *current; }
void set_platform(Platform* p) { current = p; }

bool Platform::push_back_key(std::uint16_t key) {
    if (pushed_back_valid_) return false;
    pushed_back_ = key;
    pushed_back_valid_ = true;
    return true;
}

bool Platform::take_pushed_back(std::uint16_t& key) {
    if (!pushed_back_valid_) return false;
    key = pushed_back_;
    pushed_back_valid_ = false;
    return true;
}

}  // namespace platform
