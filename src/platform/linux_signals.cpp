#include "platform/linux_signals.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

constexpr int exit_signals[] = {SIGINT, SIGTERM, SIGHUP};

// Everything the handlers read, set up while no handler can run on it.
std::atomic<port_backend*> card_ports{nullptr};
std::atomic<int> wake_write_fd{-1};
std::atomic<bool> terminal_taken{false};
std::atomic<bool> resize_requested{false};
termios saved_termios{};
char reset_bytes[512];
std::size_t reset_length = 0;

struct sigaction previous_exit[std::size(exit_signals)];
struct sigaction previous_winch;
bool installed = false;

void write_all(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;  // the terminal may be gone already (SIGHUP)
        p += w, n -= static_cast<std::size_t>(w);
    }
}

void on_exit_signal(int sig) {
    // The card first: a programming pulse must not outlive the program.
    if (port_backend* ports = card_ports.load()) ports->emergency_idle();
    if (terminal_taken.load()) {
        write_all(STDOUT_FILENO, reset_bytes, reset_length);
        tcsetattr(STDOUT_FILENO, TCSANOW, &saved_termios);
    }
    // End the way the signal ends a process, so the parent sees it.
    struct sigaction dfl{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    raise(sig);  // blocked in here; delivered when the handler returns
}

void on_resize(int) {
    int saved_errno = errno;
    resize_requested.store(true);
    int fd = wake_write_fd.load();
    if (fd >= 0) {
        char b = 0;
        (void)!write(fd, &b, 1);  // a full pipe already wakes the reader
    }
    errno = saved_errno;
}

void set_handler(int sig, void (*handler)(int), int flags, struct sigaction* previous) {
    struct sigaction sa{};
    sa.sa_handler = handler;
    sa.sa_flags = flags;
    sigemptyset(&sa.sa_mask);
    for (int s : exit_signals) sigaddset(&sa.sa_mask, s);
    sigaction(sig, &sa, previous);
}

}  // namespace

void install_exit_signals(port_backend& ports, int wake_fd) {
    card_ports.store(&ports);
    wake_write_fd.store(wake_fd);
    if (installed) return;
    for (std::size_t i = 0; i < std::size(exit_signals); ++i)
        set_handler(exit_signals[i], on_exit_signal, 0, &previous_exit[i]);
    // Restarted, so that a resize does not break a file read or a wait elsewhere.
    set_handler(SIGWINCH, on_resize, SA_RESTART, &previous_winch);
    installed = true;
}

void remove_exit_signals() {
    if (!installed) return;
    for (std::size_t i = 0; i < std::size(exit_signals); ++i)
        sigaction(exit_signals[i], &previous_exit[i], nullptr);
    sigaction(SIGWINCH, &previous_winch, nullptr);
    installed = false;
    card_ports.store(nullptr);
    wake_write_fd.store(-1);
}

void note_terminal_taken(const termios& saved, const std::string& reset) {
    terminal_taken.store(false);
    saved_termios = saved;
    reset_length = std::min(reset.size(), sizeof reset_bytes);
    std::memcpy(reset_bytes, reset.data(), reset_length);
    terminal_taken.store(true);
}

void note_terminal_given_back() { terminal_taken.store(false); }

bool take_resize_request() { return resize_requested.exchange(false); }

std::string join_capabilities(std::initializer_list<const char*> capabilities) {
    std::string out;
    for (const char* cap : capabilities) {
        if (cap == nullptr || cap == reinterpret_cast<const char*>(-1)) continue;
        for (const char* p = cap; *p; ++p) {
            const char* close = p[0] == '$' && p[1] == '<' ? std::strchr(p, '>') : nullptr;
            if (close) {
                p = close;
                continue;
            }
            out += *p;
        }
    }
    return out;
}

}  // namespace platform
