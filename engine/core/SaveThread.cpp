#include "engine/core/SaveThread.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "Utilities/FileHelper.h"
#include "engine/core/CrashHandler.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/Settings.h"
#include "platform/os/Log.h"
#include "platform/os/PlatformOS.h"

void (*g_saveThreadStartHook)() = nullptr;
double (*g_saveThreadClockMs)() = platform::CounterMilliseconds;

namespace {
// Main thread only; the write thread reads snapshot, writerFolder and flushContext while
// writerRunning is set, and nobody changes them during that time.
std::shared_ptr<CSaveGameDir> s_snapshot;
bool s_saveRequested = false;
std::string s_writerFolder;
SaveFlushContext s_flushContext;

std::atomic<bool> s_writerRunning{false};
std::atomic<bool> s_lastFlushOk{true};

// Main thread only. A write that fails during play must reach the player, who would otherwise go
// on trusting a save that is not on the disk; but once per run of failures, not at every save
// that fails after it. A write that succeeds ends the run.
bool s_writesFailing = false;
bool s_failureNoticeDue = false;
// When the last failed write was collected (the retry clock's milliseconds).
double s_lastFailureMs = 0.0;

void NoteWriteResult(bool ok)
{
    if (ok) {
        if (s_writesFailing)
            SaveCacheLog("The user files were written again.");
        s_writesFailing = false;
        s_failureNoticeDue = false;
        return;
    }
    if (!s_writesFailing) {
        SaveCacheLog("Writing the user files failed. The changes are kept and tried again every %d seconds.",
                     kSaveRetrySeconds);
        s_failureNoticeDue = true;
    }
    s_writesFailing = true;
    s_lastFailureMs = g_saveThreadClockMs();
}

// While writes fail (a full disk, a folder made read-only), the changes wait in memory. Left to the
// next save the game asks for, a disk freed meanwhile would stay unused until then, and a crash in
// between would lose everything since the warning: so the writer asks again by itself.
void RequestRetryWhenDue(CSaveGameDir* live)
{
    if (!s_writesFailing || s_saveRequested || s_snapshot || !live)
        return;
    if (g_saveThreadClockMs() - s_lastFailureMs < kSaveRetrySeconds * 1000.0)
        return;
    if (!live->HasPendingChanges())
        return;
    SaveCacheLog("Trying the failed save again.");
    s_saveRequested = true;
}

// The write thread, joined once its write is collected: a writer that has cleared its flag may
// still be freeing its crash stack and ending, and a thread left to end by itself could hold an
// allocator lock at a fork (a forked child would then never get that lock) or outlive main.
struct Writer {
    std::thread thread;
    ~Writer()
    {
        // Exit without FinishSavesBeforeExit (a fatal error): the write is abandoned, not waited for.
        if (thread.joinable())
            thread.detach();
    }
};
Writer s_writer;

void JoinFinishedWriter()
{
    if (s_writer.thread.joinable() && !s_writerRunning.load(std::memory_order_acquire))
        s_writer.thread.join();
}

void SaveThreadMain()
{
    ThreadCrashStack crashStack;
    if (g_saveThreadStartHook)
        g_saveThreadStartHook();
    bool ok = s_snapshot->Flush(s_writerFolder, s_flushContext);
    s_lastFlushOk.store(ok, std::memory_order_relaxed);
    s_writerRunning.store(false, std::memory_order_release);
}

void StartWrite(CSaveGameDir& live)
{
    JoinFinishedWriter();  // the last writer's write was collected; its thread is ending
    try {
        s_snapshot = std::static_pointer_cast<CSaveGameDir>(live.Clone());
    } catch (const std::bad_alloc&) {
        // The changes stay recorded in the live tree; the next request tries again.
        SaveCacheLog("Not enough memory to copy the files for saving. Nothing was written.");
        s_snapshot.reset();
        return;
    }
    s_writerRunning.store(true, std::memory_order_relaxed);
    s_lastFlushOk.store(false, std::memory_order_relaxed);
    live.Commit();
    s_writerFolder = GetUserFolder(false);
    // Read here, on the main thread: the write thread must never touch the settings store.
    s_flushContext.config = GetSaveGameCache().GetConfig();
    s_flushContext.disableBackups = GetSetting("disable_backups", 0) != 0;
    try {
        s_writer.thread = std::thread(SaveThreadMain);
    } catch (const std::system_error& error) {
        // No thread to be had: write on this thread rather than lose the save.
        Log("Save thread could not start (%s); saving now\n", error.what());
        SaveThreadMain();
    }
}
}  // namespace

void RequestSave() { s_saveRequested = true; }

bool IsSaveRequested() { return s_saveRequested; }

bool IsSaveThreadRunning() { return s_writerRunning.load(std::memory_order_acquire); }

bool LastSaveSucceeded() { return s_lastFlushOk.load(std::memory_order_acquire); }

bool TakeSaveFailureNotice()
{
    const bool due = s_failureNoticeDue;
    s_failureNoticeDue = false;
    return due;
}

void MarkSaveFailureKnown()
{
    s_writesFailing = true;
    s_failureNoticeDue = false;
}

void UpdateSaveThread()
{
    CSaveGameDir* live = GetSaveGameCache().GetRoot();
    if (s_snapshot && !s_writerRunning.load(std::memory_order_acquire)) {
        JoinFinishedWriter();
        const bool ok = s_lastFlushOk.load(std::memory_order_relaxed);
        if (!ok && live)
            live->Merge(*s_snapshot);
        s_snapshot.reset();
        NoteWriteResult(ok);
    }
    RequestRetryWhenDue(live);
    if (!s_saveRequested || s_snapshot)
        return;
    if (live && live->HasPendingChanges())
        StartWrite(*live);
    s_saveRequested = false;
}

void WaitForSaveThread()
{
    while (s_writerRunning.load(std::memory_order_acquire))
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    JoinFinishedWriter();
}

void FinishSavesBeforeExit()
{
    WaitForSaveThread();
    if (IsSaveRequested()) {
        UpdateSaveThread();
        WaitForSaveThread();
    }
    // A failed last write has put its files back as pending; with no later frame to request
    // them again they would be lost, so a failure that passes (a moment of a full disk, a
    // locked file) gets a few more tries here.
    const int kMoreAttempts = 2;
    for (int attempt = 0;; ++attempt) {
        UpdateSaveThread();
        CSaveGameDir* live = GetSaveGameCache().GetRoot();
        if (LastSaveSucceeded() || !live || !live->HasPendingChanges())
            return;
        if (attempt == kMoreAttempts)
            break;
        SaveCacheLog("The last save failed. Trying again before exit (%d of %d).", attempt + 1, kMoreAttempts);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        RequestSave();
        UpdateSaveThread();
        WaitForSaveThread();
    }
    SaveCacheLog("The save could not be written before exit. Recent changes to the user files are lost.");
}

void ResetSaveThread()
{
    WaitForSaveThread();
    s_snapshot.reset();
    s_saveRequested = false;
    s_writerFolder.clear();
    s_flushContext = SaveFlushContext();
    s_lastFlushOk.store(true);
    s_writesFailing = false;
    s_failureNoticeDue = false;
    s_lastFailureMs = 0.0;
}
