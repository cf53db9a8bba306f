// The Intel HEX and Motorola S-record loaders. A record is taken only when it is
// whole: every character after its start is a hex digit, its count matches the
// characters on the line and its checksum matches its bytes. The first record that
// is not ends the load with its line number, and a file without any data record
// is not a HEX file at all; either way the caller puts the buffer back. What the
// loaders can read past (a line that is no record, an unknown record type, a
// missing end record, a wrong S5 count, two records giving one address different
// bytes) is kept in load_report.findings for the caller to judge.
#include <cstring>
#include <vector>

#include "buffer/buffer.h"
#include "files/hex_digits.h"
#include "files/line_reader.h"
#include "files/loaders.h"

std::uint8_t hex_out_of_range = 0;
int fill_choice = 1;
load_report_t load_report;
std::vector<std::pair<std::uint32_t, std::uint32_t>>* load_coverage = nullptr;

namespace {

// A record's bytes, decoded from the hex digits that follow its start mark, and
// their sum modulo 256.
struct record_bytes {
    std::uint8_t byte[line_reader::line_size / 2];
    std::size_t count = 0;
    std::uint8_t sum = 0;
};

// Decodes the pairs of digits at text into the record's bytes and their sum;
// false when a character is not a hex digit.
bool decode_pairs(const char* text, std::size_t pairs, record_bytes& out) {
    out.count = pairs;
    unsigned sum = 0;
    const bool digits = hex_digits::decode_pairs(text, pairs, out.byte, sum);
    out.sum = static_cast<std::uint8_t>(sum);
    return digits;
}

// Decodes text[0 .. length) (trailing blanks not counted) into bytes; false when a
// character is not a hex digit or a digit is left over.
bool decode(const char* text, std::size_t length, record_bytes& out) {
    while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t')) --length;
    return length % 2 == 0 && decode_pairs(text, length / 2, out);
}

bool fail(load_fault fault, const line_reader& reader) {
    load_report.fault = fault;
    load_report.line = reader.number();
    return false;
}

// A finding is kept once for a line: the pieces of an over-long line share its number.
void note_finding(load_finding_kind kind, unsigned long line, std::uint32_t value = 0, std::uint32_t other = 0) {
    auto& kept = load_report.findings;
    if (!kept.empty() && kept.back().kind == kind && kept.back().line == line) return;
    ++load_report.finding_count;
    if (kept.size() < load_findings_kept) kept.push_back({kind, line, value, other});
}

// A line of nothing but blanks; a line end of CR LF is taken off by the reader.
bool blank(const char* text, std::size_t length) {
    for (std::size_t k = 0; k < length; ++k)
        if (text[k] != ' ' && text[k] != '\t' && text[k] != '\r') return false;
    return true;
}

// The first line may start with the UTF-8 byte order mark some editors write.
std::size_t mark_length(const line_reader& reader) {
    static constexpr char mark[] = "\xEF\xBB\xBF";
    return reader.number() == 1 && reader.length() >= 3 && std::memcmp(reader.line(), mark, 3) == 0 ? 3 : 0;
}

void fill_unused(std::uint32_t limit) {
    if (fill_choice == 3) return;
    buf_fill(0, limit, fill_choice == 2 ? 0xFF : 0x00);
}

// Where the data records of one load go: the buffer up to limit, the highest
// address stored, and which addresses this load has stored already, so that a
// record giving one of them another byte is found (the same byte again is no
// news: tools repeat records).
class data_store {
  public:
    explicit data_store(std::uint32_t limit) : limit_(limit), stored_(std::size_t{limit} / 64 + 1) {}

    // Stores n data bytes, byte k at address + k. The address is signed and wide,
    // so that one below buffer address 0 or past the top of the 32-bit range never
    // wraps into the buffer: such bytes are dropped and counted.
    void store(const std::uint8_t* bytes, std::uint32_t n, std::int64_t address, unsigned long line) {
        data_seen_ = true;
        if (n == 0) return;
        const std::int64_t last = address + (n - 1);
        if (address >= 0 && last <= limit_) {
            // The whole record lies in the buffer (the common case): one copy.
            const auto first = static_cast<std::uint32_t>(address), end = static_cast<std::uint32_t>(last);
            if (!mark_fresh(first, end)) {
                check_overlap(first, bytes, n, line);
                mark(first, end);
            }
            write(first, bytes, n);
            note_stored(first, end);
            if (end > highest_) highest_ = end;
            return;
        }
        for (std::uint32_t k = 0; k < n; ++k) {
            const std::int64_t where = address + k;
            if (where < 0 || where > limit_) {
                hex_out_of_range = 1;
                ++load_report.left_out;
                continue;
            }
            const auto at = static_cast<std::uint32_t>(where);
            check_overlap(at, bytes + k, 1, line);
            if (at > highest_) highest_ = at;
            buf_put(at, bytes[k]);
            mark(at, at);
            note_stored(at, at);
        }
    }
    std::uint32_t highest() const { return highest_; }
    bool data_seen() const { return data_seen_; }

  private:
    // The bits of addresses first .. last of one 64-bit word of the map.
    static std::uint64_t bits(std::uint32_t first, std::uint32_t last) {
        const std::uint32_t low = first % 64, high = last % 64;
        const std::uint64_t upto = high == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (high + 1)) - 1;
        return upto & ~((std::uint64_t{1} << low) - 1);
    }
    // Calls each(word index, bits) for the words addresses first .. last touch.
    template <class F>
    static void for_words(std::uint32_t first, std::uint32_t last, F each) {
        for (std::uint32_t w = first / 64; w <= last / 64; ++w)
            each(w, bits(w == first / 64 ? first : w * 64, w == last / 64 ? last : w * 64 + 63));
    }
    void mark(std::uint32_t first, std::uint32_t last) {
        for_words(first, last, [this](std::uint32_t w, std::uint64_t b) { stored_[w] |= b; });
    }
    // Marks first .. last stored when no record stored any of them yet, and says
    // so; a record within one word of the map (most are) costs one test.
    bool mark_fresh(std::uint32_t first, std::uint32_t last) {
        if (first / 64 != last / 64) return false;
        std::uint64_t& word = stored_[first / 64];
        const std::uint64_t b = bits(first, last);
        if ((word & b) != 0) return false;
        word |= b;
        return true;
    }
    // A record's bytes into the buffer, copied here where they fit it: a call to
    // copy a few bytes costs more than the copy.
    static void write(std::uint32_t first, const std::uint8_t* bytes, std::uint32_t n) {
        buffer_state_t& b = buffer_state;
        if (b.buf_base == nullptr || std::uint64_t{first} + n > b.buf_capacity) return buf_write(first, bytes, n);
        std::uint8_t* to = b.buf_base + first;
        std::uint32_t k = 0;
        for (; k + 8 <= n; k += 8) std::memcpy(to + k, bytes + k, 8);
        for (; k < n; ++k) to[k] = bytes[k];
        b.checksum_stale = 1;
    }
    // The first address of the record that an earlier record gave another byte;
    // a record over addresses no record stored yet (the common case) costs a few
    // word tests.
    void check_overlap(std::uint32_t first, const std::uint8_t* bytes, std::uint32_t n, unsigned long line) {
        bool any = false;
        for_words(first, first + n - 1, [&](std::uint32_t w, std::uint64_t b) { any |= (stored_[w] & b) != 0; });
        if (!any) return;
        for (std::uint32_t k = 0; k < n; ++k) {
            const std::uint32_t a = first + k;
            if ((stored_[a / 64] >> (a % 64) & 1) != 0 && buf_get(a) != bytes[k]) {
                note_finding(load_finding_kind::overlap, line, a);
                return;
            }
        }
    }

    // Adds first .. last to load_coverage. A run joins the one before it where it
    // goes on from it (records in address order); that one is kept at hand, as
    // nothing else changes the runs while a load adds to them.
    void note_stored(std::uint32_t first, std::uint32_t last) {
        if (run_ != nullptr && run_->second != UINT32_MAX && run_->second + 1 == first) {
            run_->second = last;
        } else if (load_coverage) {
            load_coverage->emplace_back(first, last);
            run_ = &load_coverage->back();
        }
    }

    std::uint32_t limit_;
    std::vector<std::uint64_t> stored_;
    std::pair<std::uint32_t, std::uint32_t>* run_ =
        load_coverage && !load_coverage->empty() ? &load_coverage->back() : nullptr;
    std::uint32_t highest_ = 0;
    bool data_seen_ = false;
};

// The end of a load: a read error or a file without data is a fault, a file
// that ends without its end record a finding.
void finish(const line_reader& reader, const data_store& data, bool end_seen) {
    if (load_report.fault != load_fault::none) return;
    if (reader.failed())
        load_report.fault = load_fault::read_error;
    else if (!data.data_seen())
        load_report.fault = load_fault::no_data;
    else if (!end_seen)
        note_finding(load_finding_kind::no_end_record, reader.number());
}

// How the reading of one line ends: a record in hand, a line that holds none
// (blank, or told as a finding), or a record so malformed that the load stops.
enum class line_read { record, no_record, bad_record };

// The next line taken whole without the reader's search for its end, when it is
// one record that starts at its first character (mark characters, then the count
// byte) and ends where its count says: a line end right after its count + extra
// bytes. r gets the record's bytes. Every other line (text before the record,
// blanks after it, a line end elsewhere, a character that is no digit, a count
// under least, a record over the end of the block) is left to the reader and the
// full reading of the line, which tells what is wrong with it.
bool take_whole_record(line_reader& reader, std::size_t mark, std::size_t extra, unsigned least, record_bytes& r) {
    const char* text = reader.ahead();
    const std::size_t ahead = reader.ahead_length();
    if (ahead < mark + 2) return false;
    const int count = hex_digits::pair(text + mark);
    if (count < 0 || static_cast<unsigned>(count) < least) return false;
    // At most 1 + 2 * 260 characters and a line end: a whole line for the reader too.
    const std::size_t length = mark + 2 * (extra + count);
    const std::size_t end = length < ahead && text[length] == '\n'                                 ? 1
                            : length + 1 < ahead && text[length] == '\r' && text[length + 1] == '\n' ? 2
                                                                                                    : 0;
    if (end == 0) return false;
    if (!decode_pairs(text + mark, extra + count, r)) return false;
    reader.take_line(length, end);
    return true;
}

// The Intel record on the reader's line, after any text before its colon.
line_read read_intel_line(const line_reader& reader, record_bytes& r) {
    const std::size_t mark = mark_length(reader);
    const char* text = reader.line() + mark;
    const std::size_t text_length = reader.length() - mark;
    // A record's colon starts its line nearly always: no search for it then.
    const char* colon =
        text_length > 0 && text[0] == ':' ? text : static_cast<const char*>(std::memchr(text, ':', text_length));
    if (colon == nullptr) {
        // Text before a colon is allowed; a line with none must be blank.
        if (!blank(text, text_length)) note_finding(load_finding_kind::stray_line, reader.number());
        return line_read::no_record;
    }
    const std::size_t length = text_length - static_cast<std::size_t>(colon - text);
    // count, address (2), type, data, checksum
    if (!decode(colon + 1, length - 1, r) || r.count < 5 || r.count != std::size_t{r.byte[0]} + 5)
        return line_read::bad_record;
    return line_read::record;
}

// The next line's Intel record in r: a plain record line is taken whole, any
// other line read in full. False at the end of the file.
bool next_intel_line(line_reader& reader, record_bytes& r, line_read& got) {
    got = line_read::record;
    if (reader.ahead_length() > 0 && reader.ahead()[0] == ':' && take_whole_record(reader, 1, 5, 0, r)) return true;
    if (!reader.next()) return false;
    got = read_intel_line(reader, r);
    return true;
}

std::uint32_t read_intel_hex(line_reader& reader, std::uint32_t file_start_segment, std::uint32_t limit) {
    load_report = {};
    fill_unused(limit);
    std::int64_t segment_base = 0;  // from a type 02 or 04 record
    const std::int64_t file_base = std::int64_t{file_start_segment} * 16;
    data_store data(limit);
    bool end_seen = false;
    record_bytes r;
    line_read got;
    while (next_intel_line(reader, r, got)) {
        if (got == line_read::no_record) continue;
        if (got == line_read::bad_record) {
            fail(load_fault::bad_record, reader);
            break;
        }
        if (r.sum != 0) {
            fail(load_fault::bad_checksum, reader);
            break;
        }
        const std::uint32_t count = r.byte[0], type = r.byte[3];
        const std::uint8_t* data_bytes = r.byte + 4;
        if (type == 0x01) {
            end_seen = true;
            break;
        }
        if (type > 0x05) {
            note_finding(load_finding_kind::unknown_type, reader.number(), type);
            continue;
        }
        // A base of the wrong size cannot place the data after it: the load stops.
        if ((type == 0x02 || type == 0x04) && count != 2) {
            fail(load_fault::bad_record, reader);
            break;
        }
        // A start address is not data: one of the wrong size is only told.
        if ((type == 0x03 || type == 0x05) && count != 4) {
            note_finding(load_finding_kind::bad_length, reader.number(), count);
            continue;
        }
        const std::uint32_t value = std::uint32_t{data_bytes[0]} << 8 | data_bytes[1];
        if (type == 0x02) {
            segment_base = std::int64_t{value} << 4;
        } else if (type == 0x04) {
            // Extended linear address: the upper 16 bits of the addresses that follow.
            segment_base = std::int64_t{value} << 16;
        } else if (type == 0x00) {
            const std::uint32_t offset = std::uint32_t{r.byte[1]} << 8 | r.byte[2];
            data.store(data_bytes, count, segment_base + offset - file_base, reader.number());
        }
    }
    finish(reader, data, end_seen);
    return data.highest();
}

// The address length in bytes of each record type S0 .. S9 (S4 is reserved and
// not read).
constexpr std::uint32_t s_address_bytes[10] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};

// The S-record on the reader's line, after any blanks before it, and its type.
line_read read_s_line(const line_reader& reader, int& type, record_bytes& r) {
    std::size_t skip = mark_length(reader);
    while (skip < reader.length() && reader.line()[skip] == ' ') ++skip;
    const char* rec = reader.line() + skip;
    const std::size_t rest = reader.length() - skip;
    if (blank(rec, rest)) return line_read::no_record;
    // Only an 'S' and a digit start a record, as the peers read them: a line
    // that starts otherwise (a tab, a lower-case 's') is not one.
    if (rest < 2 || rec[0] != 'S' || rec[1] < '0' || rec[1] > '9') {
        note_finding(load_finding_kind::stray_line, reader.number());
        return line_read::no_record;
    }
    type = rec[1] - '0';
    if (type == 4) {
        note_finding(load_finding_kind::unknown_type, reader.number(), 4);
        return line_read::no_record;
    }
    // count, address, data, checksum
    if (!decode(rec + 2, rest - 2, r) || r.count < 2 || r.count != std::size_t{r.byte[0]} + 1 ||
        r.byte[0] < s_address_bytes[type] + 1)
        return line_read::bad_record;
    return line_read::record;
}

// The next line's S-record and its type: a plain S1, S2 or S3 data record line is
// taken whole, any other line read in full. False at the end of the file.
bool next_s_line(line_reader& reader, int& type, record_bytes& r, line_read& got) {
    got = line_read::record;
    const char* text = reader.ahead();
    if (reader.ahead_length() > 1 && text[0] == 'S' && text[1] >= '1' && text[1] <= '3') {
        type = text[1] - '0';
        if (take_whole_record(reader, 2, 1, s_address_bytes[type] + 1, r)) return true;
    }
    if (!reader.next()) return false;
    got = read_s_line(reader, type, r);
    return true;
}

std::uint32_t read_motorola_s(line_reader& reader, std::uint32_t file_start_address, std::uint32_t limit) {
    load_report = {};
    fill_unused(limit);
    data_store data(limit);
    // An end record, or an S5/S6 count of every data record read (srec_cat ends
    // its files so when they have no start address), says the file is whole.
    bool end_seen = false;
    std::uint32_t data_records = 0;  // what an S5 or S6 record counts
    record_bytes r;
    int type = 0;
    line_read got;
    while (next_s_line(reader, type, r, got)) {
        if (got == line_read::no_record) continue;
        if (got == line_read::bad_record) {
            fail(load_fault::bad_record, reader);
            break;
        }
        if (r.sum != 0xFF) {
            fail(load_fault::bad_checksum, reader);
            break;
        }
        if (type >= 7) {
            end_seen = true;
            break;
        }
        const std::uint32_t alen = s_address_bytes[type];
        std::uint32_t address = 0;
        for (std::uint32_t k = 0; k < alen; ++k) address = address << 8 | r.byte[1 + k];
        if (type == 5 || type == 6) {
            if (address != data_records)
                note_finding(load_finding_kind::count_mismatch, reader.number(), address, data_records);
            end_seen = address == data_records;
            continue;
        }
        if (type == 0) continue;  // the header
        ++data_records;
        end_seen = false;
        data.store(r.byte + 1 + alen, r.byte[0] - alen - 1, std::int64_t{address} - file_start_address,
                   reader.number());
    }
    finish(reader, data, end_seen);
    return data.highest();
}

}  // namespace

std::uint32_t load_intel_hex(std::FILE* file, std::uint32_t file_start_segment, std::uint32_t limit) {
    line_reader reader(file);
    return read_intel_hex(reader, file_start_segment, limit);
}

std::uint32_t load_intel_hex(const std::uint8_t* text, std::size_t size, std::uint32_t file_start_segment,
                             std::uint32_t limit) {
    line_reader reader(reinterpret_cast<const char*>(text), size);
    return read_intel_hex(reader, file_start_segment, limit);
}

std::uint32_t load_motorola_s(std::FILE* file, std::uint32_t file_start_address, std::uint32_t limit) {
    line_reader reader(file);
    return read_motorola_s(reader, file_start_address, limit);
}

std::uint32_t load_motorola_s(const std::uint8_t* text, std::size_t size, std::uint32_t file_start_address,
                              std::uint32_t limit) {
    line_reader reader(reinterpret_cast<const char*>(text), size);
    return read_motorola_s(reader, file_start_address, limit);
}
