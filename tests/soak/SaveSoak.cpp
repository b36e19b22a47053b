// The kill soaks: a process saves through the program's own save paths as fast as it can and is
// killed with SIGKILL, again and again; after every kill the next start is checked.
//
// The kept files (the default): settings, profile and a run-save text go through the save-file
// cache and its background writer. After every kill each kept file on disk is a whole version, and
// what the next start reads through the cache is a whole version no older than the last one seen
// on disk. Now and then the driver also cuts a file short after the kill (a torn write of the disk
// itself): the next start must then fall back to the file's good backup.
//
// The run save (--run): the saving process plays a headless campaign on the sample content through
// the run save's own paths (Continue from the title screen, a mission's end, the store, the
// upgrade screen, an island left for the world view and the next island entered), each with the
// frames after it that write the run. It is killed either at an exact point of a file's write or
// after a random time. The next start's Continue must then load a whole run: the newest whole
// file of the two on the disk (the run save, else its backup), exactly; no whole file may be gone.
// Every fourth round the run save is cut short after the kill: Continue must set it aside as
// ".corrupted" and load the backup.
//
// Usage: save_soak [--run] [--kills N] [--seed N]. Prints one line of figures; exits non-zero on a
// loss.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Utilities/FileHelper.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/SaveThread.h"
#include "engine/core/Settings.h"
#include "engine/script/LuaWriter.h"
#include "engine/script/Random.h"
#include "game/profile/Profile.h"
#include "soak/RunSaveSoak.h"
#include "support/TestHome.h"

namespace fs = std::filesystem;

namespace {

// One kept file: where it lives in the user folder, how the program saves version k of it (into
// the cache; the writer thread carries it to disk), and the exact text of version k.
struct KeptFile {
    const char* relative;
    std::function<void(long)> save;
    std::function<std::string(long)> text;
};

// Each version has its own length, so that a file cut anywhere matches no version.
std::string Pad(long k) { return std::string(static_cast<size_t>(512 + (k % 997) * 7), 'x'); }

void SetSettingsVersion(long k)
{
    ResetSettings();
    SetSetting("soak_version", static_cast<int>(k));
    for (long i = 0; i < k % 41; ++i)
        SetSetting("soak_pad_" + std::to_string(i), static_cast<int>(i));
}

std::string SettingsText(long k)
{
    SetSettingsVersion(k);
    return BuildSettingsText();
}

// The profile is saved by the profile itself (its record, its text, its folder); the run save goes
// through the profile's buffered run-save write, as the campaign's saves do. Here the run save's
// text is a small table of its own, so that every version is known; the run soak (--run) writes
// whole runs through the campaign.
Profile& SoakProfile()
{
    static Profile profile;
    static bool made = false;
    if (!made) {
        profile.Init(false, "Soak", "Soak");
        made = true;
    }
    return profile;
}

std::string ProfileText(long k)
{
    Profile& profile = SoakProfile();
    profile.visible_name = "soak_version " + std::to_string(k) + " \"quoted\" \\ name";
    profile.unlocked_island = static_cast<int>(k % 5);
    return profile.BuildText();
}

std::string RunText(long k)
{
    LuaWriter writer;
    writer.BeginTable("GameData");
    writer.AddInt("soak_version", static_cast<int>(k));
    writer.AddString("pad", Pad(k));
    writer.EndTable();
    return writer.text;
}

const std::vector<KeptFile>& KeptFiles()
{
    static const std::vector<KeptFile> files = {
        {"settings.lua", [](long k) { SetSettingsVersion(k); SaveSettings(); }, SettingsText},
        {"profile_Soak/profile.lua",
         [](long k) {
             ProfileText(k);
             SoakProfile().Save();
         },
         ProfileText},
        {"profile_Soak/saveData.lua",
         [](long k) {
             SoakProfile().SetBufferedSaveData(RunText(k));
             SoakProfile().FlushBufferedSave();
         },
         RunText},
    };
    return files;
}

// The text's lines in sorted order: the settings are kept in a hash map, so one version may list
// them in another order from one process to the next.
std::string SortedLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(from, end + 1 - from));
        from = end + 1;
    }
    std::sort(lines.begin(), lines.end());
    std::string sorted;
    for (const std::string& line : lines)
        sorted += line;
    return sorted;
}

// The version when the text holds exactly the lines of one of the file's versions, else -1.
long VersionOf(const KeptFile& file, const std::string& text)
{
    size_t at = text.find("soak_version");
    if (at == std::string::npos)
        return -1;
    at = text.find_first_of("0123456789", at);
    if (at == std::string::npos)
        return -1;
    long k = std::strtol(text.c_str() + at, nullptr, 10);
    return SortedLines(text) == SortedLines(file.text(k)) ? k : -1;
}

[[noreturn]] void SaveUntilKilled(long first)
{
    InitSaveGameCache();
    for (long k = first;; ++k) {
        for (const KeptFile& file : KeptFiles())
            file.save(k);
        RequestSave();
        UpdateSaveThread();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

std::string ReadThroughCache(const char* relative)
{
    std::shared_ptr<CSaveGameFile> entry = GetSaveGameCache().OpenFile(relative, SAVE_FILE_READ);
    if (!entry)
        return std::string();
    std::string text(entry->GetSize(), '\0');
    text.resize(entry->Read(text.empty() ? nullptr : &text[0], text.size()));
    entry->Close();
    return text;
}

// The kept files' soak; answers the process's exit code.
int SoakKeptFiles(long kills, uint32_t seed)
{
    // The program's log lines go nowhere; the soak speaks on standard error.
    int devNull = std::getenv("VORNHOLT_SOAK_VERBOSE") ? -1 : open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devNull >= 0)
        dup2(devNull, 1);

    const std::vector<KeptFile>& files = KeptFiles();
    const std::string folder = GetUserFolder(false);
    fs::create_directories(folder + "profile_Soak");
    for (const KeptFile& file : files)
        test_support::WriteWholeFile(folder + file.relative, file.text(0));

    std::vector<long> seen(files.size(), 0);
    long survived = 0, fallbacks = 0, failures = 0;
    auto start = std::chrono::steady_clock::now();
    for (long round = 0; round < kills; ++round) {
        std::fflush(nullptr);
        pid_t child = fork();
        if (child < 0) {
            std::perror("fork");
            return 2;
        }
        if (child == 0)
            SaveUntilKilled((round + 1) * 100000L);
        // Any moment of the save cycle: start-up, a write, between the renames.
        std::this_thread::sleep_for(std::chrono::microseconds(1000 + random_int(60000) * 10));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFSIGNALED(status)) {
            std::fprintf(stderr, "soak: round %ld: the saving process ended by itself (status %d)\n", round, status);
            return 2;
        }
        bool lost = false;
        std::vector<long> backups(files.size(), -1);
        for (size_t i = 0; i < files.size(); ++i) {
            std::string path = folder + files[i].relative;
            long onDisk = VersionOf(files[i], test_support::ReadWholeFile(path));
            if (fs::exists(path + ".backup")) {
                backups[i] = VersionOf(files[i], test_support::ReadWholeFile(path + ".backup"));
                if (backups[i] < 0) {
                    std::fprintf(stderr, "soak: round %ld: the backup of %s is not whole\n", round, files[i].relative);
                    lost = true;
                }
            }
            // A file cut by the driver in an earlier round stays broken until the program writes it
            // again; until then its backup is what counts.
            long usable = onDisk >= 0 ? onDisk : backups[i];
            if (usable < seen[i]) {
                std::fprintf(stderr, "soak: round %ld: %s is not whole or went back (%ld < %ld)\n", round,
                             files[i].relative, usable, seen[i]);
                lost = true;
            }
            seen[i] = std::max(seen[i], usable);
        }
        // Every fifth round one file is cut short on the disk: the next start must read its backup.
        long cut = -1;
        if (round % 5 == 4) {
            size_t i = static_cast<size_t>(random_int(static_cast<int>(files.size())));
            std::string path = folder + files[i].relative;
            if (backups[i] >= 0) {
                std::string text = test_support::ReadWholeFile(path);
                // A new file in its place: the file may share its disk copy with its backup (a
                // hard link made just before the kill), which must stay whole.
                unlink(path.c_str());
                test_support::WriteWholeFile(path, text.substr(0, 1 + static_cast<size_t>(random_int(
                                                                          static_cast<int>(text.size() / 2)))));
                cut = static_cast<long>(i);
            }
        }
        InitSaveGameCache();
        for (size_t i = 0; i < files.size(); ++i) {
            long cached = VersionOf(files[i], ReadThroughCache(files[i].relative));
            long expected = static_cast<long>(i) == cut ? backups[i] : seen[i];
            if (cached < 0 || cached < expected) {
                std::fprintf(stderr, "soak: round %ld: the next start reads %s as version %ld, expected %ld%s\n",
                             round, files[i].relative, cached, expected,
                             static_cast<long>(i) == cut ? " (its backup)" : "");
                lost = true;
            }
            if (static_cast<long>(i) == cut && cached == expected) {
                ++fallbacks;
                seen[i] = cached;
            }
        }
        GetSaveGameCache().Reset();
        if (lost)
            ++failures;
        else
            ++survived;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The kills must have landed on a process that was writing, not only on its start-up.
    for (size_t i = 0; i < files.size(); ++i) {
        if (seen[i] <= 0) {
            std::fprintf(stderr, "soak: %s was never written by the saving process\n", files[i].relative);
            ++failures;
        }
    }
    std::fprintf(stderr,
                 "soak: %ld kills survived of %ld (seed %u) in %.1f s; %ld cut files fell back to their backups; "
                 "%ld rounds lost a file\n",
                 survived, kills, seed, seconds, fallbacks, failures);
    test_support::RemoveHome();
    return failures == 0 && survived > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    long kills = 40;
    bool runSave = false;
    uint32_t seed = static_cast<uint32_t>(std::time(nullptr));
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--run") == 0)
            runSave = true;
        else if (std::strcmp(argv[i], "--kills") == 0 && i + 1 < argc)
            kills = std::atol(argv[++i]);
        else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc)
            seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DOCUMENTS_DIR");
    test_support::MakeFreshHome();
    SeedRandom(seed);
    if (!runSave)
        return SoakKeptFiles(kills, seed);
    // The program's log goes to a file: the check reads from it which file each Continue loaded.
    const std::string logPath = test_support::Home() + "/soak.log";
    int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (log < 0 || dup2(log, 1) < 0) {
        std::perror(logPath.c_str());
        return 2;
    }
    std::fprintf(stderr, "soak: run save (seed %u)\n", seed);
    const long failures = RunSaveSoak(kills, logPath);
    // A failing soak keeps its folder (the log and the files) for a look.
    if (failures == 0)
        test_support::RemoveHome();
    else
        std::fprintf(stderr, "soak: the log and the files are kept in %s\n", test_support::Home().c_str());
    return failures == 0 ? 0 : 1;
}
