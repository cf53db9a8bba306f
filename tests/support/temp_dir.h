// A fresh folder of a test's own under the system's temporary directory, named
// after the test so that a leftover one says whose it is, and removed with all
// it holds when it goes out of scope.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

class temp_dir {
  public:
    // Makes <temporary directory>/<stem>-XXXXXX. A folder that cannot be made
    // throws, which fails the test (or the fixture's construction) with the
    // reason; a test never goes on writing to a path it does not own.
    explicit temp_dir(std::string_view stem) : owner_(getpid()) {
        // Canonical from the start, so that the path compares equal to what the
        // program under test finds as its current directory.
        std::string name =
            (std::filesystem::canonical(std::filesystem::temp_directory_path()) / (std::string(stem) + "-XXXXXX"))
                .string();
        if (mkdtemp(name.data()) == nullptr) {
            const int error = errno;
            throw std::runtime_error("cannot make a temporary folder " + name + ": " + std::strerror(error));
        }
        path_ = name;
    }

    ~temp_dir() {
        // A forked child that unwinds must leave its parent's folder alone:
        // the parent still reads what the child left there.
        if (getpid() != owner_) return;
        std::error_code error;
        give_back_permissions(error);
        std::filesystem::remove_all(path_, error);
        if (error) ADD_FAILURE() << "cannot remove the temporary folder " << path_ << ": " << error.message();
    }

    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    // Tests make files and folders unreadable or read-only; remove_all cannot
    // go into those. Links are passed over: a change through one would land on
    // its target, which may be outside the folder.
    void give_back_permissions(std::error_code& error) const {
        namespace fs = std::filesystem;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
        for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, error);
             it != fs::recursive_directory_iterator(); it.increment(error)) {
            if (!it->is_symlink(error)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
        error.clear();  // what stays in the way shows as remove_all's own failure
    }

    std::filesystem::path path_;
    pid_t owner_;
};
