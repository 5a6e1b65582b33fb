// Save file decoding on untrusted bytes. The first byte chooses the input: odd, the bytes are
// read as a whole file (header checks); even, they become the body of a well-framed file, so
// that the fuzzer reaches the CBOR reader and the record checks past the checksum.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "save/SaveError.h"
#include "save/SaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    const std::vector<std::uint8_t> file = (data[0] & 1u)
                                               ? std::vector<std::uint8_t>(rest.begin(), rest.end())
                                               : Trellis::SaveFile::Frame(rest);
    try {
        (void)Trellis::SaveFile::Decode(file, "fuzz.dat");
    } catch (const Trellis::SaveError&) {
        // A refused file is the expected outcome for almost every input.
    }
    return 0;
}
