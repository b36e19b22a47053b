/*
 * Worker threads claim entries in order through mNext, read and decode them without the lock, and
 * store the outcome under it, while Take walks mTaken forward and waits for the entry it wants.
 * One mutex guards the counters, results and done flags, and one condition variable serves both
 * sides, hence notify_all everywhere. Take has to be called in entry order, because it never looks
 * back.
 */
#include "Utilities/PicturePrefetch.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

namespace {
int s_threadsOverride = -1;

// Reads exactly `size` bytes at `offset`; false when the file does not hold them.
bool ReadAt(int fd, uint32_t offset, uint32_t size, std::vector<unsigned char>& out)
{
    out.resize(size);
    size_t got = 0;
    while (got < size) {
        ssize_t r = pread(fd, out.data() + got, size - got, static_cast<off_t>(offset) + static_cast<off_t>(got));
        // Zero is the end of the file and a negative value an error; both give up the entry, while
        // a short read goes round again for the rest.
        if (r <= 0)
            return false;
        got += static_cast<size_t>(r);
    }
    return true;
}
}  // namespace

// Results and flags get their full size before a worker starts, so the vectors never grow while
// threads index them.
PicturePrefetch::PicturePrefetch(const std::string& archivePath, std::vector<PictureEntry> entries,
                                 std::function<bool(int, int)> fits, int threads)
    : mPath(archivePath), mEntries(std::move(entries)), mFits(std::move(fits)), mResults(mEntries.size()),
      mDone(mEntries.size(), false)
{
    if (mEntries.empty())
        return;
    for (int i = 0; i < threads; ++i) {
        try {
            mThreads.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            break;  // fewer workers, or none: the preload decodes the rest itself
        }
    }
}

PicturePrefetch::~PicturePrefetch()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Set under the lock, so that a worker between testing its condition and going to sleep
        // cannot miss the wake-up.
        mStop = true;
    }
    mChanged.notify_all();
    for (std::thread& t : mThreads)
        t.join();
}

void PicturePrefetch::Work()
{
    // If this fails the worker still claims entries and marks them done without a picture, so that
    // Take does not wait for ever.
    const int fd = open(mPath.c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<unsigned char> bytes;
    for (;;) {
        size_t at = 0;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            // At most kWindow entries past mTaken are claimed: with mTaken at 0, entries 0 to 11
            // go out and entry 12 waits until mTaken is 1.
            mChanged.wait(lock, [this] { return mStop || mNext >= mEntries.size() || mNext < mTaken + kWindow; });
            if (mStop || mNext >= mEntries.size())
                break;
            at = mNext++;
        }
        std::unique_ptr<DecodedPicture> picture;
        const PictureEntry& entry = mEntries[at];
        if (fd >= 0 && ReadAt(fd, entry.dataOffset, entry.size, bytes)) {
            DecodedPicture decoded = DecodedPicture::DecodeQuietly(bytes.data(), entry.size, mFits);
            if (decoded)
                picture = std::make_unique<DecodedPicture>(std::move(decoded));
        }
        {
            std::lock_guard<std::mutex> lock(mMutex);
            // An entry passed over while it was being decoded lies before mTaken, and its picture
            // is dropped.
            if (at >= mTaken)
                mResults[at] = std::move(picture);
            mDone[at] = true;
        }
        mChanged.notify_all();
    }
    if (fd >= 0)
        close(fd);
}

std::unique_ptr<DecodedPicture> PicturePrefetch::Take(uint32_t index)
{
    // With no worker nobody would set a done flag, and the wait below would not end.
    if (mThreads.empty())
        return nullptr;
    std::unique_lock<std::mutex> lock(mMutex);
    // An index that is unknown or already taken runs to the end and returns without giving up any
    // entry.
    size_t at = mTaken;
    while (at < mEntries.size() && mEntries[at].index != index)
        ++at;
    if (at >= mEntries.size())
        return nullptr;
    // The entries passed over are given up (a worker still on one drops its picture).
    for (size_t k = mTaken; k < at; ++k)
        mResults[k].reset();
    // Set to at, not yet at + 1: a worker finishing this entry during the wait must still see it
    // as wanted. Raising mNext spares the workers the skipped entries: with mNext 5 and at 9, they
    // go on from 9.
    mTaken = at;
    mNext = std::max(mNext, at);
    mChanged.notify_all();
    mChanged.wait(lock, [this, at] { return mDone[at]; });
    std::unique_ptr<DecodedPicture> picture = std::move(mResults[at]);
    mTaken = at + 1;
    lock.unlock();
    mChanged.notify_all();
    return picture;
}

void SetPicturePrefetchThreads(int threads) { s_threadsOverride = threads; }

int GetPicturePrefetchThreads()
{
    if (s_threadsOverride >= 0)
        return s_threadsOverride;
    // The cores this process may run on (a program pinned to a few cores has only those).
    cpu_set_t set;
    CPU_ZERO(&set);
    int cores = sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set)
                                                             : static_cast<int>(std::thread::hardware_concurrency());
    // One core is left to the main thread: 2 cores give 1 worker, 4 or more give 3. An unknown
    // count of 0 gives none.
    return cores <= 1 ? 0 : std::min(cores - 1, 3);
}
