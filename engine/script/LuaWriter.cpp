#include "engine/script/LuaWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include "platform/os/Log.h"

namespace {

// Length of the well-formed UTF-8 sequence that starts at i, or 0 when the bytes there are not one
// (a stray continuation byte, a truncated or overlong sequence, a surrogate, a value past U+10FFFF).
size_t Utf8SequenceLength(const std::string& s, size_t i)
{
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len;
    unsigned min;
    unsigned cp;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2, min = 0x80, cp = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3, min = 0x800, cp = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4, min = 0x10000, cp = c & 0x07u;
    } else {
        return 0;
    }
    if (i + len > s.size())
        return 0;
    for (size_t k = 1; k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (cc & 0x3Fu);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

void AppendDecimalEscape(std::string& out, unsigned char c)
{
    // Always three digits: a shorter escape followed by a digit would read as a different byte.
    char buf[5];
    std::snprintf(buf, sizeof buf, "\\%03u", static_cast<unsigned>(c));
    out += buf;
}

}  // namespace

std::string LuaWriter::QuoteString(const std::string& value)
{
    // Besides the double quote, the backslash, line ends and every other control byte are escaped
    // (a raw line end inside a quoted string does not even compile, and a backslash would start an
    // escape), and so is every byte that is not part of well-formed UTF-8, so that the file stays
    // valid text. Well-formed UTF-8 is written as it stands.
    std::string out = "\"";
    out.reserve(value.size() + 2);
    for (size_t i = 0; i < value.size();) {
        unsigned char c = static_cast<unsigned char>(value[i]);
        if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            AppendDecimalEscape(out, c);
        } else if (c >= 0x80) {
            size_t len = Utf8SequenceLength(value, i);
            if (len == 0) {
                AppendDecimalEscape(out, c);
            } else {
                out.append(value, i, len);
                i += len;
                continue;
            }
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    out += "\"";
    return out;
}

std::string LuaWriter::FormatNumber(double value)
{
    if (std::isnan(value))
        return "(0/0)";
    if (std::isinf(value))
        return value > 0 ? "(1/0)" : "(-1/0)";
    char buf[64];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

bool LuaWriter::IsLuaName(const std::string& key)
{
    static const char* const kKeywords[] = {"and",   "break", "do",   "else", "elseif", "end",   "false",
                                            "for",   "function", "if", "in",  "local",  "nil",   "not",
                                            "or",    "repeat", "return", "then", "true", "until", "while"};
    if (key.empty())
        return false;
    for (size_t i = 0; i < key.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(key[i]);
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    for (const char* word : kKeywords)
        if (key == word)
            return false;
    return true;
}

bool LuaWriter::AddKey(const std::string& key)
{
    if (depth == 0) {
        // A top-level key is the name of a global and is written bare, so only a Lua name can
        // stand there: anything else (an empty key included, which would leave a bare value)
        // would make the whole file fail to load. The value is left out instead.
        if (!IsLuaName(key)) {
            Log("Error: LuaWriter refused the top-level key %s (not a Lua name); its value is not written\n",
                        QuoteString(key).c_str());
            return false;
        }
        text += key;
    } else if (key.empty()) {
        return true;  // an array element
    } else {
        // The key is quoted like any string, which leaves ordinary keys exactly as they were and
        // keeps a key holding a quote or a bracket from breaking out of its brackets.
        text += "[";
        text += QuoteString(key);
        text += "]";
    }
    text += " = ";
    return true;
}

void LuaWriter::EndValue() { text += depth >= 1 ? ", " : " \n"; }

void LuaWriter::AddField(const std::string& key, const std::string& value)
{
    if (!AddKey(key))
        return;
    text += value;
    EndValue();
}

void LuaWriter::AddInt(const std::string& key, int value)
{
    if (!AddKey(key))
        return;
    text += std::to_string(value);
    EndValue();
}

void LuaWriter::AddBool(const std::string& key, bool value)
{
    if (!AddKey(key))
        return;
    text += value ? "true" : "false";
    EndValue();
}

void LuaWriter::AddString(const std::string& key, const std::string& value)
{
    if (!AddKey(key))
        return;
    text += QuoteString(value);
    EndValue();
}

void LuaWriter::AddPoint(const std::string& key, const Point& value)
{
    if (!AddKey(key))
        return;
    text += "Point(" + std::to_string(value.x) + "," + std::to_string(value.y) + ")";
    EndValue();
}

void LuaWriter::AddIntArray(const std::string& key, const std::vector<int>& values)
{
    BeginTable(key);
    for (int v : values)
        AddInt("", v);
    EndTable();
}

void LuaWriter::AddStringList(const std::string& key, const std::vector<std::string>& values)
{
    BeginTable(key);
    for (const std::string& v : values)
        AddString("", v);
    EndTable();
}

void LuaWriter::BeginTable(const std::string& key)
{
    // A refused top-level table is still built, so that its fields and its EndTable keep the depth
    // right, and cut away again when it closes.
    if (!AddKey(key))
        refusedTableStart = text.size();
    text += "{";
    ++depth;
}

void LuaWriter::EndTable()
{
    text += "}";
    bool nested = depth >= 2;
    --depth;
    if (nested)
        text += ",";
    text += "\n";
    if (depth == 0 && refusedTableStart != std::string::npos) {
        text.resize(refusedTableStart);
        refusedTableStart = std::string::npos;
    }
}
