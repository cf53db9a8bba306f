#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace platform {

namespace {

constexpr mode_t any_write = S_IWUSR | S_IWGRP | S_IWOTH;

// Read-only as the user sees it: nobody may write it, or we may not. Root passes
// access() everywhere, so the bits are looked at as well.
bool read_only(const std::string& path, const struct stat& st) {
    return (st.st_mode & any_write) == 0 || access(path.c_str(), W_OK) != 0;
}

std::string dir_of(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t new_file_mode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::FILE* open_for_reading(const char* path) {
    // Without O_NONBLOCK the open of a FIFO waits for a writer that may never come;
    // only a regular file has an end to read to (a device such as /dev/zero has none).
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st{};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
        close(fd);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr) close(fd);
    return file;
}

bool can_read(const char* path) {
    // O_NONBLOCK: a FIFO opened for reading would wait for a writer.
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

bool can_save_to(const char* path) {
    struct stat st{};
    if (stat(path, &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode) || S_ISCHR(st.st_mode);
}

output_file::~output_file() { abandon(); }

void output_file::abandon() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!in_place_ && !temp_.empty()) unlink(temp_.c_str());
    temp_.clear();
}

bool output_file::fail(int error) {
    if (error_ == 0) error_ = error != 0 ? error : EIO;
    failed_ = true;
    return false;
}

bool output_file::open(const char* path, output_rules rules) {
    abandon();
    failed_ = false;
    error_ = 0;
    in_place_ = false;
    rules_ = rules;
    target_ = path;
    if (target_.empty()) return fail(ENOENT);
    struct stat st{};
    const bool exists = stat(path, &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        if (!S_ISCHR(st.st_mode)) return fail(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        in_place_ = true;
        // Without waiting, in case the name has become a FIFO since; the device
        // is then written with ordinary blocking writes.
        fd_ = ::open(path, O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC);
        struct stat opened{};
        if (fd_ >= 0 && (fstat(fd_, &opened) != 0 || !S_ISCHR(opened.st_mode))) abandon();
        if (fd_ >= 0) fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
        return fd_ >= 0 || fail(errno);
    }
    if (exists) {
        // Replace what a link points to, not the link.
        char resolved[PATH_MAX];
        if (realpath(path, resolved) == nullptr) return fail(errno);
        if (rules_.refuse_read_only && read_only(resolved, st)) return fail(EACCES);
        target_ = resolved;
    }
    std::string dir = dir_of(target_);
    struct stat dir_st{};
    if (stat(dir.c_str(), &dir_st) != 0) return fail(errno);
    if (rules_.refuse_read_only && read_only(dir, dir_st)) return fail(EACCES);

    // A short name of its own: one made from the target's would not fit beside a
    // name that takes all 255 bytes a file name may have.
    temp_ = (dir == "/" ? "" : dir) + "/.programmer-XXXXXX";
    fd_ = mkstemp(temp_.data());
    if (fd_ < 0) {
        temp_.clear();
        return fail(errno);
    }
    if (exists) {
        // Best effort: only root may give the file back to its owner.
        if (fchown(fd_, st.st_uid, st.st_gid) != 0) { /* keep ours */ }
        fchmod(fd_, st.st_mode & 07777);
    } else {
        fchmod(fd_, new_file_mode());
    }
    return true;
}

std::size_t output_file::write(const void* data, std::size_t size) {
    if (fd_ < 0 || failed_) return 0;
    const char* p = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd_, p + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            fail(n < 0 ? errno : EIO);
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

bool output_file::commit() {
    if (fd_ < 0) return failed_ ? false : fail(EBADF);
    bool ok = !failed_;
    if (!in_place_ && ok && rules_.flush && fsync(fd_) != 0) ok = fail(errno);
    // Unflushed, a network file system may tell a failed write only here.
    if (close(fd_) != 0 && ok) ok = fail(errno);
    fd_ = -1;
    if (!in_place_ && ok && rename(temp_.c_str(), target_.c_str()) != 0) ok = fail(errno);
    if (ok) temp_.clear();
    abandon();
    return ok;
}

}  // namespace platform
