#pragma once
// The random helpers' errors that are logged once per run (random_int(0), an empty range): a
// closed script environment ends the run, and the next run logs them again.
void ResetRandomReports();
