#include "engine/core/CrashHandler.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include <SDL.h>

namespace {
// Everything the handler needs is prepared here; inside the handler only async-signal-safe
// system calls and our own formatting run.
char s_folder[400] = "";
char s_version[64] = "";
long s_utcOffsetSeconds = 0;
bool s_messageBox = false;
// The program that shows the report's box: this program itself, started afresh with
// "--crash-box" and the report on its standard input (a crashed process cannot safely open a
// window: the box's code allocates and takes locks that the fault may have left held). Empty: no
// box (a test program has no such argument).
char s_boxProgram[512] = "";
volatile std::sig_atomic_t s_handling = 0;
constexpr size_t kAltStackSize = 256 * 1024;
unsigned char s_altStack[kAltStackSize];
const int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP};

// A bounded text builder: appends are cut at the buffer's end, never overrun it.
struct Bounded {
    char* buf;
    size_t cap;
    size_t len = 0;
    Bounded(char* b, size_t c) : buf(b), cap(c) { buf[0] = '\0'; }
    void Put(const char* s)
    {
        while (*s && len + 1 < cap)
            buf[len++] = *s++;
        buf[len] = '\0';
    }
    void Dec(long v, int width = 0)
    {
        char tmp[24];
        int n = 0;
        bool neg = v < 0;
        unsigned long u = neg ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
        do {
            tmp[n++] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u && n < 22);
        while (n < width && n < 22)
            tmp[n++] = '0';
        if (neg)
            Put("-");
        char out[24];
        for (int i = 0; i < n; ++i)
            out[i] = tmp[n - 1 - i];
        out[n] = '\0';
        Put(out);
    }
    void Ptr(const void* p)
    {
        char tmp[20];
        int n = 0;
        unsigned long u = reinterpret_cast<unsigned long>(p);
        do {
            unsigned d = u & 0xF;
            tmp[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
            u >>= 4;
        } while (u && n < 18);
        Put("0x");
        char out[20];
        for (int i = 0; i < n; ++i)
            out[i] = tmp[n - 1 - i];
        out[n] = '\0';
        Put(out);
    }
};

void WriteAll(int fd, const char* data, size_t n)
{
    while (n > 0) {
        ssize_t w = write(fd, data, n);
        if (w <= 0) {
            if (w < 0 && errno == EINTR)
                continue;
            return;
        }
        data += w;
        n -= static_cast<size_t>(w);
    }
}

// Local date and time from the real-time clock and the offset taken at start-up (localtime is
// not safe inside a signal handler).
void LocalTime(int& year, int& month, int& day, int& hour, int& minute, int& second)
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    long t = static_cast<long>(ts.tv_sec) + s_utcOffsetSeconds;
    long days = t / 86400;
    long rem = t % 86400;
    if (rem < 0) {
        rem += 86400;
        --days;
    }
    hour = static_cast<int>(rem / 3600);
    minute = static_cast<int>(rem % 3600 / 60);
    second = static_cast<int>(rem % 60);
    // Civil date from days since 1970-01-01.
    long z = days + 719468;
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long y = yoe + era * 400;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2 ? 1 : 0));
}

void BuildFileName(char* out, size_t cap, const char* prefix, const char* extension)
{
    int year, month, day, hour, minute, second;
    LocalTime(year, month, day, hour, minute, second);
    Bounded b(out, cap);
    b.Put(s_folder);
    b.Put(prefix);
    b.Put(s_version);
    b.Put("-");
    b.Dec(year, 4);
    b.Dec(month, 2);
    b.Dec(day, 2);
    b.Put("-");
    b.Dec(hour, 2);
    b.Dec(minute, 2);
    b.Dec(second, 2);
    b.Put("-");
    b.Dec(static_cast<long>(getpid()));
    b.Put("-");
    b.Dec(static_cast<long>(syscall(SYS_gettid)));
    b.Put(extension);
}

void* InstructionPointer(const ucontext_t* uc)
{
#if defined(__x86_64__)
    return reinterpret_cast<void*>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
    return reinterpret_cast<void*>(uc->uc_mcontext.gregs[REG_EIP]);
#else
    (void)uc;
    return nullptr;
#endif
}

void* StackPointer(const ucontext_t* uc)
{
#if defined(__x86_64__)
    return reinterpret_cast<void*>(uc->uc_mcontext.gregs[REG_RSP]);
#elif defined(__i386__)
    return reinterpret_cast<void*>(uc->uc_mcontext.gregs[REG_ESP]);
#else
    (void)uc;
    return nullptr;
#endif
}

void WriteCallstack(void* faultAddress, Bounded& report)
{
    void* frames[64];
    int count = backtrace(frames, 64);
    // Start at the faulting instruction; the frames before it are the handler's own.
    int first = 0;
    if (faultAddress) {
        first = -1;
        for (int i = 0; i < count; ++i)
            if (frames[i] == faultAddress) {
                first = i;
                break;
            }
    }
    report.Put("Callstack:\n");
    int index = 0;
    auto line = [&](void* address) {
        Dl_info info;
        void* base = nullptr;
        if (dladdr(address, &info) && info.dli_fbase)
            base = info.dli_fbase;
        char buf[511];
        Bounded l(buf, sizeof(buf));
        l.Put("\t");
        l.Dec(index++);
        l.Put(": (");
        l.Ptr(base);
        l.Put(") ");
        l.Ptr(address);
        l.Put("\n");
        report.Put(buf);
    };
    if (first < 0) {
        line(faultAddress);
        first = count > 2 ? 2 : count;
    }
    for (int i = first; i < count; ++i)
        line(frames[i]);
}

// Our own dump format in place of a minidump: a header, the signal details, the machine
// context, the bytes of the stack above the stack pointer and the process's module map.
void WriteDump(int signal, const siginfo_t* info, const ucontext_t* uc)
{
    char name[512];
    BuildFileName(name, sizeof(name), "Dump_", ".dmp");
    int fd = open(name, O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    char header[256];
    Bounded h(header, sizeof(header));
    h.Put("VORNHOLT-DUMP 1\nsignal ");
    h.Dec(signal);
    h.Put("\ncode ");
    h.Dec(info ? info->si_code : 0);
    h.Put("\naddress ");
    h.Ptr(info ? info->si_addr : nullptr);
    h.Put("\ncontext ");
    h.Dec(uc ? static_cast<long>(sizeof(uc->uc_mcontext)) : 0);
    h.Put("\n");
    WriteAll(fd, header, h.len);
    if (uc)
        WriteAll(fd, reinterpret_cast<const char*>(&uc->uc_mcontext), sizeof(uc->uc_mcontext));

    // The stack is read through the kernel so that an unmapped page only shortens the copy.
    static char stackCopy[16384];
    ssize_t got = 0;
    if (uc) {
        iovec local{stackCopy, sizeof(stackCopy)};
        iovec remote{StackPointer(uc), sizeof(stackCopy)};
        got = syscall(SYS_process_vm_readv, getpid(), &local, 1, &remote, 1, 0);
        if (got < 0)
            got = 0;
    }
    char mid[64];
    Bounded m(mid, sizeof(mid));
    m.Put("\nstack ");
    m.Dec(static_cast<long>(got));
    m.Put("\n");
    WriteAll(fd, mid, m.len);
    WriteAll(fd, stackCopy, static_cast<size_t>(got));
    WriteAll(fd, "\nmodules\n", 9);
    int maps = open("/proc/self/maps", O_RDONLY);
    if (maps >= 0) {
        char chunk[4096];
        ssize_t r;
        while ((r = read(maps, chunk, sizeof(chunk))) > 0)
            WriteAll(fd, chunk, static_cast<size_t>(r));
        close(maps);
    }
    close(fd);
}

// fork, pipe, execv, write and waitpid are all safe in a signal handler; the new process starts
// clean and shows the box, and the crashed one waits for it to be closed before it dies.
void ShowBoxInNewProcess(const char* text, size_t len)
{
    int fds[2];
    if (s_boxProgram[0] == '\0' || pipe(fds) != 0)
        return;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[0], STDIN_FILENO);
        close(fds[0]);
        close(fds[1]);
        char flag[] = "--crash-box";
        char* args[] = {s_boxProgram, flag, nullptr};
        execv(s_boxProgram, args);
        _exit(127);
    }
    close(fds[0]);
    if (pid > 0)
        WriteAll(fds[1], text, len);
    close(fds[1]);
    if (pid > 0) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

void Report(const char* text, size_t len, int signal, const siginfo_t* info, const ucontext_t* uc)
{
    WriteAll(STDOUT_FILENO, text, len);
    fsync(STDOUT_FILENO);
    char name[512];
    BuildFileName(name, sizeof(name), "CrashReportWIN_", ".txt");
    int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        WriteAll(fd, text, len);
        close(fd);
    }
    WriteDump(signal, info, uc);
    // Last, and only with a display: both files are on disk before anything can block.
    if (s_messageBox)
        ShowBoxInNewProcess(text, len);
}

bool IsStackOverflow(const siginfo_t* info, const ucontext_t* uc)
{
    if (!info || !uc)
        return false;
    // A fault within a page or so of the stack pointer is the guard page of an exhausted stack.
    long addr = reinterpret_cast<long>(info->si_addr);
    long sp = reinterpret_cast<long>(StackPointer(uc));
    long distance = addr > sp ? addr - sp : sp - addr;
    return distance < 65536;
}

void CrashSignalHandler(int signal, siginfo_t* info, void* context)
{
    const ucontext_t* uc = static_cast<const ucontext_t*>(context);
    if (!s_handling) {
        s_handling = 1;
        bool overflow = signal == SIGSEGV && IsStackOverflow(info, uc);
        static char reportBuf[8192];
        Bounded report(reportBuf, sizeof(reportBuf));
        report.Put(CrashExceptionLine(signal, info ? info->si_code : 0, overflow));
        if (overflow) {
            report.Put("\tEip: ");
            report.Ptr(InstructionPointer(uc));
            report.Put("\n");
        } else {
            WriteCallstack(uc ? InstructionPointer(uc) : nullptr, report);
        }
        Report(reportBuf, report.len, signal, info, uc);
    }
    // Hand the fault back: the default action ends the process with this signal.
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof(dfl));
    dfl.sa_handler = SIG_DFL;
    sigaction(signal, &dfl, nullptr);
    raise(signal);
}

[[noreturn]] void CrashTerminateHandler()
{
    if (!s_handling) {
        s_handling = 1;
        static char reportBuf[8192];
        Bounded report(reportBuf, sizeof(reportBuf));
        report.Put("Error: Unrecognized Exception\n");
        WriteCallstack(nullptr, report);
        Report(reportBuf, report.len, SIGABRT, nullptr, nullptr);
    }
    std::abort();
}
}  // namespace

const char* CrashExceptionLine(int signal, int code, bool stackOverflow)
{
    switch (signal) {
    case SIGSEGV:
        return stackOverflow ? "Error: EXCEPTION_STACK_OVERFLOW\n" : "Error: EXCEPTION_ACCESS_VIOLATION\n";
    case SIGBUS:
        return code == BUS_ADRALN ? "Error: EXCEPTION_DATATYPE_MISALIGNMENT\n" : "Error: EXCEPTION_IN_PAGE_ERROR\n";
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV: return "Error: EXCEPTION_INT_DIVIDE_BY_ZERO\n";
        case FPE_INTOVF: return "Error: EXCEPTION_INT_OVERFLOW\n";
        case FPE_FLTDIV: return "Error: EXCEPTION_FLT_DIVIDE_BY_ZERO\n";
        case FPE_FLTOVF: return "Error: EXCEPTION_FLT_OVERFLOW\n";
        case FPE_FLTUND: return "Error: EXCEPTION_FLT_UNDERFLOW\n";
        case FPE_FLTRES: return "Error: EXCEPTION_FLT_INEXACT_RESULT\n";
        case FPE_FLTINV: return "Error: EXCEPTION_FLT_INVALID_OPERATION\n";
        case FPE_FLTSUB: return "Error: EXCEPTION_ARRAY_BOUNDS_EXCEEDED\n";
        default: return "Error: EXCEPTION_FLT_INVALID_OPERATION\n";
        }
    case SIGILL:
        return (code == ILL_PRVOPC || code == ILL_PRVREG) ? "Error: EXCEPTION_PRIV_INSTRUCTION\n"
                                                          : "Error: EXCEPTION_ILLEGAL_INSTRUCTION\n";
    case SIGTRAP:
        return code == TRAP_TRACE ? "Error: EXCEPTION_SINGLE_STEP\n" : "Error: EXCEPTION_BREAKPOINT\n";
    default:
        return "Error: Unrecognized Exception\n";
    }
}

void SetCrashReportLocation(const std::string& folder, const std::string& version)
{
    std::strncpy(s_folder, folder.c_str(), sizeof(s_folder) - 1);
    s_folder[sizeof(s_folder) - 1] = '\0';
    std::strncpy(s_version, version.c_str(), sizeof(s_version) - 1);
    s_version[sizeof(s_version) - 1] = '\0';
}

ThreadCrashStack::ThreadCrashStack()
{
    // A thread that has one already (the main thread, when a writer runs there) keeps it.
    stack_t current;
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE))
        return;
    constexpr size_t kThreadStackSize = 64 * 1024;
    mStack = std::malloc(kThreadStackSize);
    if (!mStack)
        return;
    stack_t alt;
    std::memset(&alt, 0, sizeof(alt));
    alt.ss_sp = mStack;
    alt.ss_size = kThreadStackSize;
    if (sigaltstack(&alt, nullptr) != 0) {
        std::free(mStack);
        mStack = nullptr;
    }
}

ThreadCrashStack::~ThreadCrashStack()
{
    if (!mStack)
        return;
    stack_t off;
    std::memset(&off, 0, sizeof(off));
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    std::free(mStack);
}

void SetCrashMessageBoxEnabled(bool enabled) { s_messageBox = enabled; }

void SetCrashBoxProgram(const std::string& path)
{
    std::strncpy(s_boxProgram, path.c_str(), sizeof(s_boxProgram) - 1);
    s_boxProgram[sizeof(s_boxProgram) - 1] = '\0';
}

int ShowCrashBox()
{
    // The report is bounded by the handler's own buffer.
    static char text[8192];
    size_t len = 0;
    ssize_t got;
    while (len + 1 < sizeof(text) && (got = read(STDIN_FILENO, text + len, sizeof(text) - 1 - len)) > 0)
        len += static_cast<size_t>(got);
    text[len] = '\0';
    if (len == 0)
        return 1;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Crash Report", text, nullptr) == 0 ? 0 : 1;
}

void InstallCrashHandler()
{
    time_t now = time(nullptr);
    tm local;
    localtime_r(&now, &local);
    s_utcOffsetSeconds = local.tm_gmtoff;

    // Load the unwinder now: its first use allocates, which a crashed program must not do.
    void* warm[4];
    backtrace(warm, 4);

    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    s_messageBox = (display && display[0]) || (wayland && wayland[0]);

    stack_t alt;
    std::memset(&alt, 0, sizeof(alt));
    alt.ss_sp = s_altStack;
    alt.ss_size = kAltStackSize;
    sigaltstack(&alt, nullptr);

    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_sigaction = CrashSignalHandler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals)
        sigaction(sig, &action, nullptr);
    std::set_terminate(CrashTerminateHandler);
}
