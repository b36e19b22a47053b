#pragma once
// Pictures of the archive decoded ahead of the preload on other threads. The preload goes through
// the archive in its order and does everything else itself (textures, outlines, colour sheets,
// the scripts' places); the decoding, the larger part of a picture's cost, runs a few entries
// ahead on idle cores. A worker reads with a file descriptor of its own (the file layer belongs
// to the main thread) and decodes only what decodes without a word: a picture it leaves
// undecoded is decoded again by the preload, which reports it as before.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Utilities/DecodedPicture.h"

// An archive entry to decode: its index and where its data lies.
struct PictureEntry {
    uint32_t index = 0;
    uint32_t dataOffset = 0;
    uint32_t size = 0;
};

class PicturePrefetch {
public:
    // Starts `threads` workers on the entries, in their order (none when threads is 0). `fits`
    // refuses a size the program would not take; it runs on the workers, so it must neither log
    // nor touch GL.
    PicturePrefetch(const std::string& archivePath, std::vector<PictureEntry> entries,
                    std::function<bool(int width, int height)> fits, int threads);
    ~PicturePrefetch();
    PicturePrefetch(const PicturePrefetch&) = delete;
    PicturePrefetch& operator=(const PicturePrefetch&) = delete;

    // The picture of archive entry `index`, waited for: empty when the workers did not decode it
    // (not one of the entries, not read whole, or not decodable without a report). Entries are
    // taken in their order; the ones passed over are dropped.
    std::unique_ptr<DecodedPicture> Take(uint32_t index);

private:
    void Work();

    // Entries decoded and not taken yet, at most: the memory held ahead stays small.
    static constexpr size_t kWindow = 12;
    const std::string mPath;
    const std::vector<PictureEntry> mEntries;
    const std::function<bool(int, int)> mFits;
    std::mutex mMutex;
    std::condition_variable mChanged;
    size_t mNext = 0;   // the next entry a worker takes on
    size_t mTaken = 0;  // entries before this one have been taken (or passed over)
    std::vector<std::unique_ptr<DecodedPicture>> mResults;
    std::vector<bool> mDone;
    bool mStop = false;
    std::vector<std::thread> mThreads;
};

// The workers a preload decodes pictures on: one fewer than the cores the program may use, at
// most 3, none on a single core. Tests set a number (-1: the default again).
void SetPicturePrefetchThreads(int threads);
int GetPicturePrefetchThreads();
