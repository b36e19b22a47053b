#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// A picture file held in memory (PNG and the other formats pictures come in) decoded to RGBA
// pixels, four bytes a pixel, released with the decoder's own free. The bytes come from outside
// the program: a PNG whose chunks claim more than the file holds, or a header that claims a giant
// size, is refused (and logged with the name) before the decoder allocates for it. `fits` may
// refuse the claimed size for its own reasons (it logs them).
class DecodedPicture {
public:
    static constexpr int kMaxSide = 8192;

    DecodedPicture(const unsigned char* bytes, uint32_t size, const std::string& name,
                   const std::function<bool(int width, int height)>& fits = nullptr);
    // Decodes only a picture that decodes without a word: one the constructor above would refuse
    // (and report) is left undecoded, for that constructor to report. `fits` must not report
    // either. Safe on any thread.
    static DecodedPicture DecodeQuietly(const unsigned char* bytes, uint32_t size,
                                        const std::function<bool(int width, int height)>& fits);
    // The checks the constructor makes before it decodes (the chunks, the header and its claimed
    // size, then `fits`), with the same reports, and no decoding: true with the size when they pass.
    static bool CheckHeader(const unsigned char* bytes, uint32_t size, const std::string& name,
                            const std::function<bool(int width, int height)>& fits, int& width, int& height);
    ~DecodedPicture();
    DecodedPicture(const DecodedPicture&) = delete;
    DecodedPicture& operator=(const DecodedPicture&) = delete;
    // The pixels move over; the other is left empty.
    DecodedPicture(DecodedPicture&& other) noexcept;
    explicit operator bool() const { return pixels != nullptr && width > 0 && height > 0; }

    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;

private:
    DecodedPicture() = default;
    void Decode(const unsigned char* bytes, uint32_t size, const std::string& name,
                const std::function<bool(int width, int height)>& fits, bool quiet);
    static bool Check(const unsigned char* bytes, uint32_t size, const std::string& name,
                      const std::function<bool(int width, int height)>& fits, bool quiet, int& width, int& height);
};

// The bytes start with the PNG signature.
bool IsPngData(const unsigned char* bytes, size_t size);
