/*
 * Turns picture bytes held in memory into RGBA pixels, refusing doubtful input before the decoder
 * allocates for it. Both ways of decoding meet in Decode, which calls stb_image's loader only
 * after Check passes; CheckHeader runs the same Check alone. A refusal throws nothing: it leaves
 * pixels null, so callers must test the object before using it.
 */
#include "Utilities/DecodedPicture.h"

#include <climits>
#include <cstring>

#include <stb_image.h>

#include "platform/os/Log.h"

namespace {
// PNG lengths are big-endian: bytes 00 00 01 02 give 258. The casts keep a high first byte from
// shifting into an int's sign bit.
uint32_t ReadBE32(const unsigned char* p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// A PNG's chunks must lie inside the file: the decoder sizes its buffers by the lengths the chunks
// claim before it finds the data missing. Other picture formats are left to the decoder.
bool PngChunksFit(const unsigned char* bytes, uint32_t size, const std::string& name, bool quiet)
{
    if (!IsPngData(bytes, size))
        return true;
    uint64_t at = 8;
    // Twelve bytes frame each chunk's data: length, type and CRC, four each. This test also keeps
    // the unsigned subtraction below from wrapping; with size 100 and at 33, a length up to 55
    // fits.
    while (at + 12 <= size) {
        const uint32_t length = ReadBE32(bytes + at);
        if (length > size - at - 12) {
            if (!quiet)
                Log("Error: image %s has a PNG chunk of %u bytes at byte %llu of its %u bytes; skipped\n",
                        name.c_str(), length, static_cast<unsigned long long>(at), size);
            return false;
        }
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0)
            return true;
        // Added in 64 bits, so a huge length cannot wrap the offset. A 13-byte chunk at 8 leads to
        // 33.
        at += 12ULL + length;
    }
    // Ends without its closing chunk: the decoder reports what is missing.
    return true;
}
}  // namespace

bool IsPngData(const unsigned char* bytes, size_t size)
{
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes && size >= 8 && std::memcmp(bytes, kSignature, 8) == 0;
}

DecodedPicture::DecodedPicture(const unsigned char* bytes, uint32_t size, const std::string& name,
                               const std::function<bool(int, int)>& fits)
{
    Decode(bytes, size, name, fits, false);
}

DecodedPicture DecodedPicture::DecodeQuietly(const unsigned char* bytes, uint32_t size,
                                             const std::function<bool(int, int)>& fits)
{
    DecodedPicture picture;
    picture.Decode(bytes, size, std::string(), fits, true);
    return picture;
}

DecodedPicture::DecodedPicture(DecodedPicture&& other) noexcept
    : pixels(other.pixels), width(other.width), height(other.height)
{
    // Without this both destructors would free the same pixels.
    other.pixels = nullptr;
    other.width = 0;
    other.height = 0;
}

bool DecodedPicture::CheckHeader(const unsigned char* bytes, uint32_t size, const std::string& name,
                                 const std::function<bool(int, int)>& fits, int& width, int& height)
{
    return Check(bytes, size, name, fits, false, width, height);
}

bool DecodedPicture::Check(const unsigned char* bytes, uint32_t size, const std::string& name,
                           const std::function<bool(int, int)>& fits, bool quiet, int& width, int& height)
{
    width = 0;
    height = 0;
    // The decoder takes its length as an int, so a larger size would turn negative in the cast.
    if (!bytes || size == 0 || size > static_cast<uint32_t>(INT_MAX))
        return false;
    if (!PngChunksFit(bytes, size, name, quiet))
        return false;
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels))
        return false;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        if (!quiet)
            Log("Error: image %s claims %d x %d pixels; skipped\n", name.c_str(), w, h);
        return false;
    }
    // Runs last, so the callback sees only sides from 1 to kMaxSide.
    if (fits && !fits(w, h))
        return false;
    width = w;
    height = h;
    return true;
}

void DecodedPicture::Decode(const unsigned char* bytes, uint32_t size, const std::string& name,
                            const std::function<bool(int, int)>& fits, bool quiet)
{
    int w = 0, h = 0, channels = 0;
    if (!Check(bytes, size, name, fits, quiet, w, h))
        return;
    // The 4 forces RGBA output; channels receives the file's own count.
    pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channels, 4);
}

DecodedPicture::~DecodedPicture()
{
    if (pixels)
        stbi_image_free(pixels);
}
