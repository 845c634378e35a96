// The entry point of a fuzz target when it runs as an ordinary test: every file
// of the seed corpus, then a fixed number of mutations of them from a fixed
// seed, so a run is the same on every machine and short. The long, coverage
// guided runs use libFuzzer's own main instead (scripts/fuzz).
//
//   fuzz_<target> <corpus folder> [--mutations N] [--seed S] [--max-length L]
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) __attribute__((weak));

namespace {

using Bytes = std::vector<std::uint8_t>;

// Tokens that matter to most of our readers; inserting them reaches deeper
// than flipping bits alone.
constexpr std::string_view kTokens[] = {
    "\"", "\\", "\\u", "\\ud800", "{", "}", "[", "]", ":", ": ", ",", "\n", "\r\n", "\t", " ", "#", "- ", "? ",
    "&a ", "*a", "<<", "!!str ", "!!int ", "|", ">", "'", "null", "true", "1e999", "-0", "0x", ".inf",
    "18446744073709551616", "-9223372036854775809", "\xc2\x85", "\xe2\x80\xa8", "\xef\xbb\xbf", "\xed\xa0\x80",
    "\xf4\x90\x80\x80", "\xc0\x80", "\xff", "\x00", "DOMAIN-SUFFIX,", "IP-CIDR,", "RULE-SET,", "MATCH,", "AND,((",
    ",no-resolve", "=", ";", "upload=", "download=", "total=", "expire=", "a0", "Zz", "a", "z", "0",
};

Bytes readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void run(const Bytes &input)
{
    // A fresh copy at its exact size, so reads past the end are caught.
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[input.size() + (input.empty() ? 1 : 0)]);
    std::copy(input.begin(), input.end(), copy.get());
    LLVMFuzzerTestOneInput(copy.get(), input.size());
}

Bytes mutate(const std::vector<Bytes> &corpus, std::mt19937_64 &random, std::size_t maxLength)
{
    const auto pick = [&random](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(random() % n); };
    Bytes out = corpus[pick(corpus.size())];
    const std::size_t steps = 1 + pick(4);
    for (std::size_t step = 0; step < steps; ++step) {
        switch (pick(7)) {
        case 0: // flip a bit
            if (!out.empty())
                out[pick(out.size())] ^= static_cast<std::uint8_t>(1u << pick(8));
            break;
        case 1: // set a random byte
            if (!out.empty())
                out[pick(out.size())] = static_cast<std::uint8_t>(random());
            break;
        case 2: { // delete a run
            if (out.empty())
                break;
            const std::size_t at = pick(out.size());
            const std::size_t n = std::min(out.size() - at, 1 + pick(8));
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(at), out.begin() + static_cast<std::ptrdiff_t>(at + n));
            break;
        }
        case 3: { // insert a token
            const std::string_view token = kTokens[pick(std::size(kTokens))];
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(pick(out.size() + 1)), token.begin(), token.end());
            break;
        }
        case 4: { // repeat a run
            if (out.empty())
                break;
            const std::size_t at = pick(out.size());
            const std::size_t n = std::min(out.size() - at, 1 + pick(16));
            const Bytes run(out.begin() + static_cast<std::ptrdiff_t>(at), out.begin() + static_cast<std::ptrdiff_t>(at + n));
            for (std::size_t times = 1 + pick(8); times > 0; --times)
                out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
            break;
        }
        case 5: { // splice with another entry
            const Bytes &other = corpus[pick(corpus.size())];
            const std::size_t cut = pick(out.size() + 1);
            const std::size_t from = pick(other.size() + 1);
            out.resize(cut);
            out.insert(out.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
            break;
        }
        default: // cut the end
            out.resize(pick(out.size() + 1));
            break;
        }
    }
    if (out.size() > maxLength)
        out.resize(maxLength);
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder> [--mutations N] [--seed S] [--max-length L]\n", argv[0]);
        return 2;
    }
    std::size_t mutations = 2000;
    std::uint64_t seed = 1;
    std::size_t maxLength = 4096;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        const auto value = std::strtoull(argv[i + 1], nullptr, 10);
        if (option == "--mutations")
            mutations = value;
        else if (option == "--seed")
            seed = value;
        else if (option == "--max-length")
            maxLength = value;
    }

    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(argv[1])) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end()); // the same order everywhere
    if (files.empty()) {
        std::fprintf(stderr, "no seed files in %s\n", argv[1]);
        return 2;
    }
    std::vector<Bytes> corpus;
    for (const auto &file : files) {
        corpus.push_back(readFile(file));
        run(corpus.back());
    }
    run(Bytes());

    std::mt19937_64 random(seed);
    for (std::size_t i = 0; i < mutations; ++i)
        run(mutate(corpus, random, maxLength));
    std::printf("%zu seed files and %zu mutations passed\n", files.size(), mutations);
    return 0;
}
