/*
 * Keeps one temporary folder as the process's HOME, its path held in g_home from MakeFreshHome
 * until RemoveHome, and lets tests read files either straight from disk or through the program's
 * own file functions.
 */
#include "support/TestHome.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Utilities/FileHelper.h"

namespace test_support {
namespace {
std::string g_home;
}

std::string MakeFreshHome()
{
    std::string templ = (std::filesystem::temp_directory_path() / "vornholt-test-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX inside templ itself and returns null on failure, which
    // leaves g_home empty.
    char* made = mkdtemp(templ.data());
    g_home = made ? made : std::string();
    setenv("HOME", g_home.c_str(), 1);
    return g_home;
}

const std::string& Home() { return g_home; }

void RemoveHome()
{
    if (g_home.empty())
        return;
    std::error_code ec;
    std::filesystem::remove_all(g_home, ec);
    g_home.clear();
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool WriteWholeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

std::string ReadCachedUserFile(const std::string& path)
{
    if (!FileExists(path))
        return "";
    int handle = OpenFile(path);
    if (handle < 0)
        return "";
    uint32_t size = GetFileSize(handle);
    std::unique_ptr<char[]> bytes = ReadBytes(handle, size, false);
    CloseFile(handle);
    // The explicit size keeps a zero byte inside the file from cutting the string short.
    return bytes ? std::string(bytes.get(), size) : std::string();
}
}
