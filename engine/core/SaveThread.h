#pragma once
// The background save writer: one thread writes a snapshot of the changed user files.
void RequestSave();
bool IsSaveRequested();
// Finishes a completed write and starts the next one when a save was requested.
void UpdateSaveThread();
// Blocks until no write runs.
void WaitForSaveThread();
