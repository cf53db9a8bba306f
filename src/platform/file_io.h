// Files as the loaders and the save dialog open them.
//
// A file written so that a failed write never destroys what the name held: a
// regular file is written beside its old self and takes its place only when every
// byte is on disk, with the old file's permissions. Anything else (a device such
// as /dev/full, /dev/null) is written in place.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace platform {

// A regular file opened for binary reading; null when it cannot be opened or is
// anything else (a directory, a FIFO, a device).
std::FILE* open_for_reading(const char* path);
// True when the name can be opened for reading (the save dialog asks before it
// replaces such a file).
bool can_read(const char* path);
// Whether a save may write to the name: a name not yet taken, a regular file (or
// a link to one) and a character device, which is written in place (/dev/null).
// Not a directory, a FIFO (its open would wait for a reader), a socket or a
// block device (a disk is no place for a ROM image).
bool can_save_to(const char* path);

// What a writer asks of an output_file beyond the one recipe.
struct output_rules {
    // A file or directory nobody may write (its permission bits) is refused even
    // for root, who passes every access check: the full-screen save keeps to what
    // the user sees. The command line leaves it to the system's own checks.
    bool refuse_read_only = true;
    // Flushed to the disk before it takes the name, so that a crash leaves the old
    // file or the whole new one. An output made again from an input that stays
    // need not be.
    bool flush = true;
};

class output_file {
  public:
    output_file() = default;
    ~output_file();  // a file not committed is abandoned
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;

    // False when the name cannot be written: a read-only file or directory (see
    // output_rules), a directory, no room for the new file.
    bool open(const char* path, output_rules rules = {});
    // The number of bytes written (fewer on a full disk).
    std::size_t write(const void* data, std::size_t size);
    // Puts the new file in place; false when that or any earlier write failed.
    bool commit();
    // The errno of the step that failed (EACCES for a file refused as read-only);
    // 0 while none has.
    int error() const { return error_; }

  private:
    void abandon();
    bool fail(int error);

    int fd_ = -1;
    bool in_place_ = false;
    bool failed_ = false;
    int error_ = 0;
    output_rules rules_;
    std::string target_, temp_;
};

}  // namespace platform
