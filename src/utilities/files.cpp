// Opening, reading, writing and closing the image files.
#include "utilities/utility.h"

#include <sys/stat.h>

namespace {

// The splitters and mergers move batches of many kilobytes themselves; a
// stream buffer in between would only copy every byte once more. The cutters
// move 1 KB and 4 KB chunks and keep the usual buffering.
bool streams_buffered = true;

bool is_directory(FILE* file)
{
    struct stat info {};
    return fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

void set_stream_buffering(FILE* file)
{
    if (!streams_buffered)
        std::setvbuf(file, nullptr, _IONBF, 0);
}

void use_unbuffered_streams()
{
    streams_buffered = false;
}

// Linux opens a directory for reading, where DOS did not; it is not an image
// file either way, so it counts as not found.
FILE* open_input(const std::string& name)
{
    FILE* file = std::fopen(name.c_str(), "rb");
    if (file != nullptr && is_directory(file)) {
        std::fclose(file);
        return nullptr;
    }
    if (file != nullptr)
        set_stream_buffering(file);
    return file;
}

std::size_t read_chunk(FILE* file, unsigned char* chunk, std::size_t size)
{
    return std::fread(chunk, 1, size, file);
}

// Errors are collected by the stream and looked at when it is closed.
void write_bytes(FILE* file, const unsigned char* bytes, std::size_t count)
{
    if (count > 0)
        std::fwrite(bytes, 1, count, file);
}

void close_inputs(std::vector<FILE*>& files)
{
    for (FILE* file : files)
        std::fclose(file);
    files.clear();
}

// A full disk or an unreadable input must not end in "Ok": the image on disk
// would be short while the user is told it is complete.
int finish_run(std::vector<FILE*>& inputs, std::vector<FILE*>& outputs, const char* success)
{
    bool read_ok = true;
    for (FILE* file : inputs)
        read_ok = read_ok && std::ferror(file) == 0;
    close_inputs(inputs);
    const bool write_ok = close_outputs(outputs, read_ok);
    if (!read_ok) {
        put_text(text_read_error);
        return status_failed;
    }
    if (!write_ok) {
        put_text(text_write_error);
        return status_failed;
    }
    put_text(success);
    return status_ok;
}

int fail_run(std::vector<FILE*>& inputs, std::vector<FILE*>& outputs, const char* text)
{
    close_inputs(inputs);
    close_outputs(outputs, false);
    put_text(text);
    return status_failed;
}

int run_one_input(const std::string& input_name, std::span<const std::string> output_names, bool stop_at_first,
                  const char* success, const one_input_work& work)
{
    std::vector<FILE*> inputs;
    std::vector<FILE*> outputs;
    FILE* input = open_input(input_name);
    if (input == nullptr)
        return fail_run(inputs, outputs, text_not_found);
    inputs.push_back(input);
    const std::string input_names[] = {input_name};
    std::string clash;
    if (name_clash(input_names, output_names, clash))
        return fail_run(inputs, outputs, clash.c_str());
    if (!create_outputs(output_names, stop_at_first, outputs))
        return fail_run(inputs, outputs, text_directory_error);
    if (const char* failure = work(input, outputs))
        return fail_run(inputs, outputs, failure);
    return finish_run(inputs, outputs, success);
}
