// The output files of one run. An output never overwrites an input or another
// output, and a run that fails leaves every file as it was: each output is
// written to a new file beside its name and renamed into place only when all of
// them are complete.
#include "utilities/utility.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace {

// Where a name leads: the file it names, or, for a name that does not exist
// yet, the directory it would be created in and its last component. Two
// spellings of one file (a "./", a symlink, a hard link) give the same place.
struct file_place {
    bool known = false;
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    std::string leaf;
};

std::string directory_of(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

std::string leaf_of(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

file_place place_of(const std::string& name)
{
    file_place place;
    struct stat info {};
    if (stat(name.c_str(), &info) == 0) {
        place = {true, true, info.st_dev, info.st_ino, {}};
    } else if (stat(directory_of(name).c_str(), &info) == 0) {
        place = {true, false, info.st_dev, info.st_ino, leaf_of(name)};
    }
    return place;
}

bool same_place(const file_place& a, const file_place& b)
{
    return a.known && b.known && a.exists == b.exists && a.dev == b.dev && a.ino == b.ino &&
           a.leaf == b.leaf;
}

// One output while the run writes it.
struct pending_output {
    std::string target;   // the file the output replaces or creates
    std::string temp;     // written here, renamed to target at the end; empty: written directly
    FILE* file = nullptr;
};

std::vector<pending_output> pending;

mode_t new_file_mode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// A device or a FIFO (/dev/null, a pipe to another program) is written as it
// stands: there is nothing on disk to keep. A regular file, also one behind a
// symlink, is replaced by a complete new one that keeps its permissions.
FILE* open_beside(const std::string& name, pending_output& out)
{
    struct stat info {};
    mode_t mode = new_file_mode();
    out.target = name;
    if (stat(name.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            return std::fopen(name.c_str(), "wb");
        char resolved[PATH_MAX];
        if (realpath(name.c_str(), resolved) == nullptr)
            return nullptr;
        out.target = resolved;
        mode = info.st_mode & 07777;
    }
    std::string temp = directory_of(out.target) + "/." + leaf_of(out.target).substr(0, 64) + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return nullptr;
    FILE* file = fchmod(fd, mode) == 0 ? fdopen(fd, "wb") : nullptr;
    if (file == nullptr) {
        close(fd);
        unlink(temp.c_str());
        return nullptr;
    }
    out.temp = temp;
    return file;
}

}  // namespace

bool name_clash(std::span<const std::string> inputs, std::span<const std::string> outputs,
                std::string& message)
{
    std::vector<file_place> input_places;
    for (const std::string& name : inputs)
        input_places.push_back(place_of(name));
    std::vector<file_place> output_places;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const file_place here = place_of(outputs[i]);
        for (std::size_t k = 0; k < inputs.size(); ++k) {
            if (same_place(here, input_places[k])) {
                message = "Output file " + outputs[i] + " is the input file " + inputs[k] +
                          ": give the output another name!\n";
                return true;
            }
        }
        for (std::size_t k = 0; k < output_places.size(); ++k) {
            if (same_place(here, output_places[k])) {
                message = "Output files " + outputs[k] + " and " + outputs[i] +
                          " are one file: give each output its own name!\n";
                return true;
            }
        }
        output_places.push_back(here);
    }
    return false;
}

bool create_outputs(std::span<const std::string> names, bool stop_at_first,
                    std::vector<FILE*>& files)
{
    bool all = true;
    for (const std::string& name : names) {
        pending_output out;
        FILE* file = open_beside(name, out);
        if (file == nullptr) {
            all = false;
            if (stop_at_first)
                break;
            continue;
        }
        set_stream_buffering(file);
        out.file = file;
        pending.push_back(out);
        files.push_back(file);
    }
    return all;
}

// Every output is closed first; only when all were written in full does any of
// them take its name.
bool close_outputs(std::vector<FILE*>& files, bool keep)
{
    bool ok = true;
    for (pending_output& out : pending) {
        if (std::ferror(out.file) != 0)
            ok = false;
        if (std::fclose(out.file) != 0)
            ok = false;
        out.file = nullptr;
    }
    for (const pending_output& out : pending) {
        if (out.temp.empty())
            continue;
        if (keep && ok) {
            if (std::rename(out.temp.c_str(), out.target.c_str()) != 0)
                ok = false;
        } else {
            unlink(out.temp.c_str());
        }
    }
    pending.clear();
    files.clear();
    return ok;
}
