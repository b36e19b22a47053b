#include "support/ProgramStateCheck.h"

#include <cxxabi.h>
#include <elf.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "engine/core/FrameTimer.h"
#include "support/GlobalTypes.h"
#include "TestPaths.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORNHOLT_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VORNHOLT_ADDRESS_SANITIZER 1
#endif
#ifdef VORNHOLT_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace test_support {
namespace {

// What fits a flag, counter, pointer or small record is compared whole. A larger global is
// compared whole when it holds no pointer, at the start nor after the reset (a record of numbers
// and flags: a shaker, a timer, a matrix, a table of colours).
constexpr size_t kLargestAlwaysCompared = 16;

// The address ranges the process has mapped, from /proc/self/maps, sorted.
std::vector<std::pair<uintptr_t, uintptr_t>> MappedRanges()
{
    std::vector<std::pair<uintptr_t, uintptr_t>> ranges;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        unsigned long long from = 0, to = 0;
        if (std::sscanf(line.c_str(), "%llx-%llx", &from, &to) == 2)
            ranges.emplace_back(static_cast<uintptr_t>(from), static_cast<uintptr_t>(to));
    }
    std::sort(ranges.begin(), ranges.end());
    return ranges;
}

// True when one of the aligned words of the bytes is an address the process has mapped: a string,
// list or map (or a record holding one) points to its heap block or into itself, and such bytes
// change while what they say stays the same (a list keeps its block after it is emptied).
bool HoldsPointer(const unsigned char* address, size_t size, const std::vector<std::pair<uintptr_t, uintptr_t>>& ranges)
{
    const uintptr_t start = reinterpret_cast<uintptr_t>(address);
    for (uintptr_t at = (start + 7) & ~uintptr_t(7); at + sizeof(uintptr_t) <= start + size; at += sizeof(uintptr_t)) {
        uintptr_t word = 0;
        std::memcpy(&word, address + (at - start), sizeof word);
        if (word == 0)
            continue;
        auto after = std::upper_bound(ranges.begin(), ranges.end(), std::make_pair(word, ~uintptr_t(0)));
        if (after != ranges.begin() && word < std::prev(after)->second)
            return true;
    }
    return false;
}

// Globals that may differ from the start after a reset, each with its reason. Keep it short: a
// global belongs here only when nothing a test can see depends on it.
const std::map<std::string, std::string>& AllowedToDiffer()
{
    static const std::map<std::string, std::string> allowed = {
        {"(anonymous namespace)::R()::registry",
         "the image registry, made on first use and never destroyed; ResourceControl::Reset empties it"},
        {"(anonymous namespace)::LiveStates()::states",
         "the list of open script states, made on first use and never destroyed; closing a state leaves it"},
        {"(anonymous namespace)::s_nextGeneration",
         "only grows, so that a handle to a closed script state never matches a new one"},
        {"DataFileState::ConstructorNames()::names",
         "the value constructors a data file may call, made on first use and grown once by each class the "
         "script environments register (the same names every time); never emptied"},
        {"platform::(anonymous namespace)::g_lastError",
         "the last file error, read only right after the call that failed"},
    };
    return allowed;
}

// Names as the list above writes them: without the ABI tags, which the compilers place
// differently (one tags a function's static with its function's tag, the other does not).
std::string WithoutAbiTags(std::string name)
{
    static const std::string tag = "[abi:cxx11]";
    for (size_t at = name.find(tag); at != std::string::npos; at = name.find(tag, at))
        name.erase(at, tag.size());
    return name;
}

bool IsAllowedToDiffer(const std::string& name) { return AllowedToDiffer().count(WithoutAbiTags(name)) != 0; }

std::string Demangle(const std::string& name)
{
    int status = 0;
    char* plain = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    if (status != 0 || !plain)
        return name;
    std::string result(plain);
    std::free(plain);
    return result;
}

bool IsBookkeeping(const std::string& name)
{
    // Guard variables of a function's statics, vtables, type names and exception tables; and what
    // the compiler makes of constants and its own instrumentation (string literals, unnamed
    // constants, the sanitizer's and coverage's records).
    static const char* const prefixes[] = {"_ZGV", "_ZTV", "_ZTI", "_ZTS", "_ZTH", "_ZTW", "DW.ref", ".",
        "__unnamed_", "__sancov_", "constinit", "__asan", "___asan"};
    for (const char* prefix : prefixes)
        if (name.compare(0, std::strlen(prefix), prefix) == 0)
            return true;
    return false;
}

// The libraries' own data symbols, as the build's symbol list names them: linked names, and the
// source files (object names without ".o") that file statics come from.
struct LibrarySymbols {
    std::set<std::string> linked;
    std::set<std::string> files;
};

bool ReadLibrarySymbols(LibrarySymbols& out)
{
    std::ifstream in(test_paths::kGlobalsList);
    if (!in) {
        std::printf("state check: cannot read %s\n", test_paths::kGlobalsList);
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        // "archive:member.o:address type name", or "archive:member.o: address type name" as the
        // nm of the clang toolchain (used by the sanitizer build) writes it.
        std::istringstream fields(line);
        std::string where, type, name;
        if (!(fields >> where >> type >> name))
            continue;
        if (type.size() != 1 && !where.empty() && where.back() == ':') {
            type = name;
            if (!(fields >> name))
                continue;
        }
        if (type.size() != 1)
            continue;
        size_t memberEnd = where.rfind(':');
        size_t memberStart = where.rfind(':', memberEnd - 1);
        if (memberEnd == std::string::npos || memberStart == std::string::npos)
            continue;
        std::string member = where.substr(memberStart + 1, memberEnd - memberStart - 1);
        if (member.size() > 2 && member.compare(member.size() - 2, 2, ".o") == 0)
            member.resize(member.size() - 2);
        out.files.insert(member);
        if (type == "B" || type == "D" || type == "V" || type == "u")
            out.linked.insert(name);
    }
    return true;
}

struct ElfObject {
    std::string name;
    std::string file;
    bool local = false;
    Elf64_Addr value = 0;
    Elf64_Xword size = 0;
};

bool ReadExecutableObjects(std::vector<ElfObject>& out, std::map<std::string, Elf64_Addr>& guards)
{
    std::ifstream in("/proc/self/exe", std::ios::binary);
    Elf64_Ehdr header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) {
        std::printf("state check: cannot read the test program's symbol table\n");
        return false;
    }
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    in.seekg(static_cast<std::streamoff>(header.e_shoff));
    in.read(reinterpret_cast<char*>(sections.data()),
        static_cast<std::streamsize>(sections.size() * sizeof(Elf64_Shdr)));
    auto readSection = [&](const Elf64_Shdr& section) {
        std::vector<char> data(section.sh_size);
        in.seekg(static_cast<std::streamoff>(section.sh_offset));
        in.read(data.data(), static_cast<std::streamsize>(data.size()));
        return data;
    };
    for (const Elf64_Shdr& table : sections) {
        if (table.sh_type != SHT_SYMTAB || table.sh_link >= sections.size())
            continue;
        std::vector<char> symbols = readSection(table);
        std::vector<char> names = readSection(sections[table.sh_link]);
        std::string file;
        for (size_t at = 0; at + sizeof(Elf64_Sym) <= symbols.size(); at += sizeof(Elf64_Sym)) {
            Elf64_Sym symbol;
            std::memcpy(&symbol, symbols.data() + at, sizeof symbol);
            if (symbol.st_name >= names.size())
                continue;
            std::string name(names.data() + symbol.st_name);
            int type = ELF64_ST_TYPE(symbol.st_info);
            if (type == STT_FILE) {
                file = name;
                continue;
            }
            if (type != STT_OBJECT || symbol.st_shndx == SHN_UNDEF || symbol.st_shndx >= sections.size() ||
                !(sections[symbol.st_shndx].sh_flags & SHF_WRITE))
                continue;
            if (name.compare(0, 4, "_ZGV") == 0) {
                // The guard of a function's static: it says whether the static is made yet.
                guards["_Z" + name.substr(4)] = symbol.st_value;
                continue;
            }
            if (IsBookkeeping(name))
                continue;
            ElfObject object;
            object.local = ELF64_ST_BIND(symbol.st_info) == STB_LOCAL;
            object.name = name;
            object.file = object.local ? file : std::string();
            object.value = symbol.st_value;
            object.size = symbol.st_size;
            out.push_back(object);
        }
    }
    return !out.empty();
}

}  // namespace

std::vector<KeptGlobal> ListProgramGlobals()
{
    LibrarySymbols library;
    std::vector<ElfObject> objects;
    std::map<std::string, Elf64_Addr> guards;
    if (!ReadLibrarySymbols(library) || !ReadExecutableObjects(objects, guards))
        return {};
    // The executable is loaded at an offset from its symbol table's addresses: one known global
    // gives it.
    const unsigned char* anchor = nullptr;
    for (const ElfObject& object : objects)
        if (!object.local && object.name == "g_fFrameDelta")
            anchor = reinterpret_cast<const unsigned char*>(&g_fFrameDelta) - object.value;
    if (!anchor) {
        std::printf("state check: g_fFrameDelta is not in the test program's symbol table\n");
        return {};
    }
    std::vector<KeptGlobal> result;
    for (const ElfObject& object : objects) {
        bool ours = object.local ? library.files.count(object.file) > 0 : library.linked.count(object.name) > 0;
        if (!ours)
            continue;
        KeptGlobal global;
        global.name = Demangle(object.name);
        global.file = object.file;
        global.address = anchor + object.value;
        global.linkAddress = object.value;
        auto guard = guards.find(object.name);
        if (guard != guards.end())
            global.guard = anchor + guard->second;
        global.size = object.size;
#ifdef VORNHOLT_ADDRESS_SANITIZER
        // The address sanitizer pads each global with a poisoned zone that its symbol's size
        // includes: the variable itself ends where the poison starts (and reading on would be a
        // fault of its own).
        if (const void* poisoned = __asan_region_is_poisoned(const_cast<unsigned char*>(global.address), global.size))
            global.size = static_cast<size_t>(static_cast<const unsigned char*>(poisoned) - global.address);
#endif
        result.push_back(global);
    }
    return result;
}

namespace {
// Read once per process: the types serve every snapshot.
const GlobalTypes* Types(std::string& reason)
{
    static GlobalTypes types;
    static std::string why;
    static const bool loaded = types.Load(why);
    reason = why;
    return loaded ? &types : nullptr;
}
}  // namespace

std::string ProgramStateSnapshot::Describe(size_t index, Way& way, std::string& why) const
{
    const KeptGlobal& global = kept[index];
    if (global.guard && *global.guard == 0) {
        way = Way::NotMade;
        return std::string();
    }
    if (global.size > kLargestAlwaysCompared) {
        std::string reason;
        if (const GlobalTypes* types = Types(reason)) {
            std::string value;
            if (types->Describe(global.linkAddress, global.address, value, why)) {
                way = Way::Value;
                return value;
            }
            way = Way::Uncompared;
            return std::string();
        }
        if (HoldsPointer(global.address, global.size, ranges)) {
            why = "holds a pointer and " + reason;
            way = Way::Uncompared;
            return std::string();
        }
    }
    way = Way::Bytes;
    return std::string(reinterpret_cast<const char*>(global.address), global.size);
}

namespace {
std::string Label(const KeptGlobal& global)
{
    return global.file.empty() ? global.name : global.name + " (" + global.file + ")";
}
}  // namespace

void ProgramStateSnapshot::Take()
{
    std::vector<KeptGlobal> all = ListProgramGlobals();
    std::set<std::string> names;
    std::vector<KeptGlobal> compared;
    for (const KeptGlobal& global : all) {
        names.insert(WithoutAbiTags(global.name));
        if (global.size == 0 || IsAllowedToDiffer(global.name))
            continue;
        compared.push_back(global);
    }
    Take(std::move(compared));
    for (const auto& allowed : AllowedToDiffer())
        if (!names.empty() && !names.count(allowed.first))
            staleAllowed.push_back(allowed.first);
}

void ProgramStateSnapshot::Take(std::vector<KeptGlobal> globals)
{
    kept = std::move(globals);
    copies.clear();
    ways.clear();
    madeAfterCopy.assign(kept.size(), false);
    reported.assign(kept.size(), false);
    changedBetween.clear();
    uncompared.clear();
    madeLater.clear();
    madeLast.clear();
    staleAllowed.clear();
    typed = Types(untypedReason) != nullptr;
    if (!typed)
        ranges = MappedRanges();
    for (size_t i = 0; i < kept.size(); ++i) {
        Way way = Way::Bytes;
        std::string why;
        copies.push_back(Describe(i, way, why));
        ways.push_back(way);
    }
}

void ProgramStateSnapshot::Observe(const std::string& lastTest)
{
    bool rangesRead = typed;
    for (size_t i = 0; i < kept.size(); ++i) {
        // The globals that existed at the copy are compared once, after all the tests.
        if (!madeAfterCopy[i] && ways[i] != Way::NotMade)
            continue;
        if (kept[i].guard && *kept[i].guard == 0)
            continue;
        if (!rangesRead) {
            ranges = MappedRanges();
            rangesRead = true;
        }
        Way way = Way::Bytes;
        std::string why;
        std::string now = Describe(i, way, why);
        if (ways[i] == Way::NotMade) {
            // First seen made: what a freshly made one holds is not known here, so the test that
            // made it cannot be checked; what the reset leaves of it now is what every later test
            // must leave too.
            copies[i] = now;
            ways[i] = way;
            madeAfterCopy[i] = true;
            madeLater.push_back(Label(kept[i]));
            continue;
        }
        if (reported[i] || ways[i] == Way::Uncompared || way == Way::Uncompared)
            continue;
        if (way != ways[i] || now != copies[i]) {
            changedBetween.push_back(Label(kept[i]) + ", first seen changed after " + lastTest);
            reported[i] = true;
        }
    }
}

std::vector<std::string> ProgramStateSnapshot::Differences()
{
    std::vector<std::string> result = changedBetween;
    uncompared.clear();
    madeLast.clear();
    if (!typed)
        ranges = MappedRanges();
    for (size_t i = 0; i < kept.size(); ++i) {
        const std::string name = Label(kept[i]);
        Way way = Way::Bytes;
        std::string why;
        std::string now = Describe(i, way, why);
        if (ways[i] == Way::NotMade) {
            // Made by the last test: nothing after it to hold it to.
            if (way != Way::NotMade)
                madeLast.push_back(name);
            continue;
        }
        if (ways[i] == Way::Uncompared || way == Way::Uncompared) {
            if (why.empty())
                why = "could not be read at the start";
            uncompared.push_back(name + ": " + why);
            continue;
        }
        if (!reported[i] && (way != ways[i] || now != copies[i]))
            result.push_back(name);
    }
    return result;
}

}  // namespace test_support
