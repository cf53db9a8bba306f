#include "buffer/buffer.h"
#include "files/loaders.h"

std::uint32_t load_binary(std::FILE* file, std::uint32_t load_address, std::uint32_t limit) {
    constexpr std::uint32_t chunk_size = 512;
    std::uint8_t chunk[chunk_size];
    std::uint32_t addr = load_address;
    while (addr <= limit) {
        // Compared in 64 bits: a load address near the top of the address range
        // must not wrap.
        std::uint32_t n = std::uint64_t{addr} + chunk_size <= std::uint64_t{limit} + 1 ? chunk_size : limit - addr + 1;
        std::uint32_t got = static_cast<std::uint32_t>(std::fread(chunk, 1, n, file));
        for (std::uint32_t i = 0; i < got; ++i) buf_put(addr + i, chunk[i]);
        addr += got;
        if (n < chunk_size || got < n) break;
    }
    return addr - 1;
}
