// write_whole: an output file written beside its name and renamed over it once
// complete (platform::output_file, the recipe the full-screen save uses too), so
// that a failure leaves the old file as it was; a device or a FIFO (-o /dev/null,
// a pipe a script named) is written as it is.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/image_io.h"
#include "platform/file_io.h"

namespace cli {

namespace {

std::string failed_to(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

bool write_all(int fd, std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            if (w == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(w);
    }
    return true;
}

std::optional<failure> write_stream(const std::string& path, std::string_view text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return failure{exit_file, failed_to("cannot open", path)};
    const bool ok = write_all(fd, text);
    const int error = errno;
    ::close(fd);
    if (ok) return std::nullopt;
    errno = error;
    return failure{exit_file, failed_to("cannot write", path)};
}

}  // namespace

std::optional<failure> write_whole(const std::string& path, std::string_view text, output_kept kept) {
    if (path == "-") {
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
            return failure{exit_file, std::string("cannot write standard output: ") + std::strerror(errno)};
        return std::nullopt;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return failure{exit_file, path + " is a folder; name a file to write"};
        if (!S_ISREG(st.st_mode)) return write_stream(path, text);
    }
    // The permission checks came before anything was done (check_writable); root
    // may replace a file whose bits say read-only, as the system lets it.
    platform::output_file file;
    if (!file.open(path.c_str(), {.refuse_read_only = false, .flush = kept == output_kept::flushed})) {
        errno = file.error();
        return failure{exit_file, failed_to("cannot create a file beside", path) + "; check the folder"};
    }
    if (file.write(text.data(), text.size()) != text.size() || !file.commit()) {
        errno = file.error();
        return failure{exit_file, failed_to("cannot write", path) + "; the old file is left as it was"};
    }
    return std::nullopt;
}

}  // namespace cli
