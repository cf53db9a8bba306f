#include "sim/chip_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace sim {

namespace {

chip_file_result failure(const char* what, const std::string& path, int error) {
    return {false, std::string(what) + " " + path + ": " + std::strerror(error)};
}

}  // namespace

chip_file_result load_chip_file(const std::string& path, std::vector<std::uint8_t>& cells) {
    std::fill(cells.begin(), cells.end(), 0xFF);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? chip_file_result{} : failure("cannot open chip file", path, errno);
    std::size_t done = 0;
    while (done < cells.size()) {
        ssize_t n = ::read(fd, cells.data() + done, cells.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int error = errno;
            ::close(fd);
            std::fill(cells.begin(), cells.end(), 0xFF);
            return failure("cannot read chip file", path, error);
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return {};
}

chip_file_result store_chip_file(const std::string& path, const std::vector<std::uint8_t>& cells) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return failure("cannot write chip file", path, errno);
    std::size_t done = 0;
    while (done < cells.size()) {
        ssize_t n = ::pwrite(fd, cells.data() + done, cells.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int error = n < 0 ? errno : EIO;
            ::close(fd);
            return failure("cannot write chip file", path, error);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) return failure("cannot write chip file", path, errno);
    return {};
}

}  // namespace sim
