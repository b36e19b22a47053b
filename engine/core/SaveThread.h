#pragma once
// The background save writer. Code that wants its user files on disk raises the request; once
// per frame the main thread services the writer, which copies the cache's tree and lets one
// thread write the copy, so that saving never blocks a frame; the thread is joined when its
// finished write is collected.

// Raises the save-requested flag.
void RequestSave();
bool IsSaveRequested();
// Collects a finished write (a failed one is merged back into the live tree) and starts the
// next one when a save was requested and something changed. While writes fail it requests one
// itself every kSaveRetrySeconds, so that changes reach the disk as soon as it takes them again.
// Main thread only.
void UpdateSaveThread();
// Blocks until no write runs. Main thread only.
void WaitForSaveThread();
// True while a write thread runs.
bool IsSaveThreadRunning();
// The result of the last finished write.
bool LastSaveSucceeded();
// True once when collected writes begin to fail (the first failure after a good write, or after
// the start), so that the player is told once per run of failures; a later good write re-arms it.
// Main thread only.
bool TakeSaveFailureNotice();
// The player has already been told that the user folder cannot be written (the start-up probe):
// the failures that follow belong to that same run until a write succeeds.
void MarkSaveFailureKnown();
// main's last step: waits for the running write, writes what was requested meanwhile, and
// tries a failed last write again a bounded number of times (logging when it gives up).
void FinishSavesBeforeExit();
// Waits for a running write and forgets every state (tests).
void ResetSaveThread();
// Called by the write thread before it writes; tests use it to hold a write while they act.
extern void (*g_saveThreadStartHook)();
// How often a failed write is tried again while nothing else asks for a save.
constexpr int kSaveRetrySeconds = 5;
// The clock of those retries, in milliseconds (tests set their own).
extern double (*g_saveThreadClockMs)();
