#include "run_program.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>

namespace fs = std::filesystem;

const char* program_path(const std::string& name)
{
    static const std::map<std::string, const char*> paths = {
        {"split3", SPLIT3_PATH},     {"split4", SPLIT4_PATH},     {"split8", SPLIT8_PATH},
        {"split16", SPLIT16_PATH},   {"bankcut2", BANKCUT2_PATH}, {"bankcut4", BANKCUT4_PATH},
        {"romsep", ROMSEP_PATH},     {"merge2", MERGE2_PATH},     {"merge4", MERGE4_PATH},
    };
    return paths.at(name);
}

namespace {

void write_all(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;  // the program ended without reading all of it
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

program_run run_program(const std::string& path, const std::vector<std::string>& args,
                        const std::string& input, const fs::path& dir)
{
    std::signal(SIGPIPE, SIG_IGN);
    int in_pipe[2];
    int out_pipe[2];
    if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(in_pipe[0], 0);
        dup2(out_pipe[1], 1);
        close(in_pipe[0]);
        close(in_pipe[1]);
        close(out_pipe[0]);
        close(out_pipe[1]);
        if (chdir(dir.c_str()) != 0)
            _exit(127);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(path.c_str()));
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    close(in_pipe[0]);
    close(out_pipe[1]);
    // The scripts are far smaller than a pipe holds, so writing them all first
    // cannot wait on the program's output.
    write_all(in_pipe[1], input);
    close(in_pipe[1]);
    program_run result;
    char block[4096];
    for (ssize_t n; (n = read(out_pipe[0], block, sizeof block)) > 0;)
        result.output.append(block, static_cast<std::size_t>(n));
    close(out_pipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return result;
}

bytes pattern(std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    bytes out(count);
    for (unsigned char& b : out)
        b = static_cast<unsigned char>(random());
    return out;
}

std::vector<bytes> reference_lanes(const bytes& image, int lanes, int unit)
{
    std::vector<bytes> out(lanes);
    for (std::size_t i = 0; i < image.size(); ++i)
        out[(i / unit) % lanes].push_back(image[i]);
    return out;
}

bytes reference_weave(const std::vector<bytes>& parts)
{
    bytes out;
    for (std::size_t j = 0;; ++j) {
        for (const bytes& part : parts) {
            if (j >= part.size())
                return out;
            out.push_back(part[j]);
        }
    }
}

program_run utility_test::run(const std::string& program, const std::vector<std::string>& args,
                              const std::string& input)
{
    return run_program(program_path(program), args, input, dir);
}

void utility_test::put(const std::string& name, const bytes& content)
{
    std::ofstream file(dir / name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(content.data()),
               static_cast<std::streamsize>(content.size()));
}

bytes utility_test::get(const std::string& name)
{
    std::ifstream file(dir / name, std::ios::binary);
    EXPECT_TRUE(file.good()) << name << " is missing";
    return bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool utility_test::exists(const std::string& name)
{
    return fs::exists(dir / name);
}

std::vector<std::string> utility_test::listing()
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
