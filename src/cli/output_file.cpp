// write_whole: an output file written beside its name and renamed over it once
// complete, so that a failure leaves the old file as it was. The file beside has
// a short name of its own in the same folder, so that a name as long as the file
// system allows still works; a device or a FIFO (-o /dev/null) is written as it is.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/image_io.h"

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

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::optional<failure> write_whole(const std::string& path, std::string_view text, output_kept kept) {
    if (path == "-") {
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
            return failure{exit_file, std::string("cannot write standard output: ") + std::strerror(errno)};
        return std::nullopt;
    }
    // A symlink's file is the one replaced; the link stays.
    std::string target = path;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return failure{exit_file, path + " is a folder; name a file to write"};
        if (!S_ISREG(st.st_mode)) return write_stream(path, text);
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved)) target = resolved;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = st.st_mode != 0 ? (st.st_mode & 07777) : (0666 & ~mask);
    std::string temp = folder_of(target) + "/.programmer-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return failure{exit_file, failed_to("cannot create a file beside", path) + "; check the folder"};
    bool written = write_all(fd, text) && (kept == output_kept::remade_from_input || ::fsync(fd) == 0);
    // mkstemp makes it private: a new file gets the usual permissions, an old one
    // keeps its own, and its owner where we may give it back (root may).
    if (written && st.st_mode != 0 && ::fchown(fd, st.st_uid, st.st_gid) != 0) { /* ours it stays */ }
    if (written) ::fchmod(fd, mode);
    int write_errno = errno;
    // Unflushed, a network file system may tell a failed write only here.
    if (::close(fd) != 0 && written) {
        written = false;
        write_errno = errno;
    }
    if (!written || ::rename(temp.c_str(), target.c_str()) != 0) {
        if (!written) errno = write_errno;
        const std::string why = failed_to("cannot write", path);
        ::unlink(temp.c_str());
        return failure{exit_file, why + "; the old file is left as it was"};
    }
    return std::nullopt;
}

}  // namespace cli
