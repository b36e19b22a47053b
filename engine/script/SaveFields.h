#pragma once
// One list of a saved record's fields serves both saving and loading. The record names each field
// once, in the order the file holds them, in a member template
//
//     template <class V> void VisitFields(V& v)
//     {
//         v("network", value);              // always written; read back with T{} when missing
//         v("seed", seed, 7);               // read back with 7 when missing or of the wrong kind
//         v.Optional("fire", fire, 0);      // written only when it differs from its default
//         v.When(mech, "movePower", slots); // written only when the condition holds
//         v.Record("reactor", reactor);     // a nested record of its own
//     }
//
// A field whose saved form is not the member itself goes through Computed (a value to write, a
// setter for the value read), and one with a format of its own through Custom (the record's own
// writer and reader for that key).
//
// and SaveFields / LoadFields run it with the saving or the loading visitor. Writing goes through
// LuaWriter, so the text is exactly what the writer's Add calls give; reading goes through
// LuaTable, so a missing field or one of the wrong kind answers the default as it always did.
// Loading reads every field whatever the conditions of saving were: a key a file does not hold
// simply gives its default. What a record does with the values afterwards (clamping a damaged
// value, logging it, calling setters) stays in its Load, after LoadFields.
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Point.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"

namespace savefields {

// The default that keeps the member's current value when the file lacks the key.
struct KeepValue {};
inline constexpr KeepValue keep{};

// How one type is written and read. Records may add codecs of their own types.
template <typename T, typename = void>
struct Codec;

template <>
struct Codec<int> {
    static void Save(LuaWriter& w, const std::string& key, int value) { w.AddInt(key, value); }
    static void Load(const LuaTable& t, const std::string& key, int& out, int def) { out = t.GetInt(key, def); }
};

template <>
struct Codec<bool> {
    static void Save(LuaWriter& w, const std::string& key, bool value) { w.AddBool(key, value); }
    static void Load(const LuaTable& t, const std::string& key, bool& out, bool def) { out = t.GetBool(key, def); }
};

template <>
struct Codec<std::string> {
    static void Save(LuaWriter& w, const std::string& key, const std::string& value) { w.AddString(key, value); }
    static void Load(const LuaTable& t, const std::string& key, std::string& out, const std::string& def)
    {
        out = t.GetString(key, def);
    }
};

template <>
struct Codec<Point> {
    static void Save(LuaWriter& w, const std::string& key, const Point& value) { w.AddPoint(key, value); }
    static void Load(const LuaTable& t, const std::string& key, Point& out, const Point& def)
    {
        out = t.Get<Point>(key, def);
    }
};

// Lists read elements of their own kind only; a missing list reads as the default.
template <>
struct Codec<std::vector<int>> {
    static void Save(LuaWriter& w, const std::string& key, const std::vector<int>& value) { w.AddIntArray(key, value); }
    static void Load(const LuaTable& t, const std::string& key, std::vector<int>& out, const std::vector<int>& def)
    {
        out = t.IsTrue(key) ? t.GetIntList(key) : def;
    }
};

template <>
struct Codec<std::vector<std::string>> {
    static void Save(LuaWriter& w, const std::string& key, const std::vector<std::string>& value)
    {
        w.AddStringList(key, value);
    }
    static void Load(const LuaTable& t, const std::string& key, std::vector<std::string>& out,
                     const std::vector<std::string>& def)
    {
        out = t.IsTrue(key) ? t.GetStringList(key) : def;
    }
};

template <>
struct Codec<std::vector<bool>> {
    static void Save(LuaWriter& w, const std::string& key, const std::vector<bool>& value)
    {
        w.BeginTable(key);
        for (bool b : value)
            w.AddBool("", b);
        w.EndTable();
    }
    static void Load(const LuaTable& t, const std::string& key, std::vector<bool>& out, const std::vector<bool>& def)
    {
        out = t.IsTrue(key) ? t.GetList<bool>(key) : def;
    }
};

// Points written as Point(x,y), one after the other.
template <>
struct Codec<std::vector<Point>> {
    static void Save(LuaWriter& w, const std::string& key, const std::vector<Point>& value)
    {
        w.BeginTable(key);
        for (const Point& p : value)
            w.AddPoint("", p);
        w.EndTable();
    }
    static void Load(const LuaTable& t, const std::string& key, std::vector<Point>& out, const std::vector<Point>& def)
    {
        out = t.IsTrue(key) ? t.GetList<Point>(key) : def;
    }
};

// A table of numbers by name, written in the list's order; read in the table's own order, every
// entry of another kind reading as 0.
using NamedInts = std::vector<std::pair<std::string, int>>;

template <>
struct Codec<NamedInts> {
    static void Save(LuaWriter& w, const std::string& key, const NamedInts& value)
    {
        w.BeginTable(key);
        for (const auto& entry : value)
            w.AddInt(entry.first, entry.second);
        w.EndTable();
    }
    static void Load(const LuaTable& t, const std::string& key, NamedInts& out, const NamedInts& def)
    {
        if (!t.IsTrue(key)) {
            out = def;
            return;
        }
        out.clear();
        LuaTable entries = t.GetTable(key);
        for (const std::string& name : t.GetKeys(key))
            out.emplace_back(name, entries.GetInt(name, 0));
    }
};

// A number that may be absent: it reads as the default when the file lacks the key or holds no
// number under it, so that the record can tell "not saved" from any value.
template <>
struct Codec<std::optional<int>> {
    static void Save(LuaWriter& w, const std::string& key, const std::optional<int>& value)
    {
        if (value)
            w.AddInt(key, *value);
    }
    // g++ 12 takes an empty optional's value for uninitialised when it is copied after inlining.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
    static void Load(const LuaTable& t, const std::string& key, std::optional<int>& out, const std::optional<int>& def)
    {
        // Two different defaults agree only when the file holds a number.
        const int first = t.GetInt(key, 0);
        if (first == t.GetInt(key, 1))
            out = first;
        else
            out = def;
    }
#pragma GCC diagnostic pop
};

// A number written with "%f" (six decimals), as timers and delays have always been saved; read as a
// number.
struct Fixed {
    float& value;
};
// Milliseconds of a time in seconds, written with "%f" and read back as whole milliseconds.
struct Milliseconds {
    float& seconds;
};

// "%f" of a non-finite number would not read back as a number ("-nan" does not even load).
inline std::string FormatFixed(double value)
{
    if (!std::isfinite(value))
        value = 0.0;
    char buf[512];
    std::snprintf(buf, sizeof buf, "%f", value);
    return buf;
}

template <>
struct Codec<Fixed> {
    static void Save(LuaWriter& w, const std::string& key, const Fixed& f) { w.AddField(key, FormatFixed(f.value)); }
    static void Load(const LuaTable& t, const std::string& key, Fixed& f, float def) { f.value = t.GetNumber(key, def); }
};

template <>
struct Codec<Milliseconds> {
    static void Save(LuaWriter& w, const std::string& key, const Milliseconds& m)
    {
        w.AddField(key, FormatFixed(static_cast<double>(m.seconds) * 1000.0));
    }
    static void Load(const LuaTable& t, const std::string& key, Milliseconds& m, int defMs)
    {
        m.seconds = static_cast<float>(t.GetInt(key, defMs) / 1000.0);
    }
};

template <typename T>
struct IsWrapper : std::bool_constant<std::is_same_v<T, Fixed> || std::is_same_v<T, Milliseconds>> {};

class FieldSaver;
class FieldLoader;

template <typename R, typename... Args>
void SaveFields(const R& record, LuaWriter& writer, Args&&... args);
template <typename R, typename... Args>
void LoadFields(R& record, const LuaTable& table, Args&&... args);

// Writes each field with the writer, in the order visited.
class FieldSaver {
public:
    static constexpr bool kLoading = false;
    explicit FieldSaver(LuaWriter& w) : writer(w) {}

    template <typename T, typename D = T>
    void operator()(const std::string& key, const T& value, const D& = D())
    {
        Codec<T>::Save(writer, key, value);
    }
    template <typename T, typename D = T>
    void When(bool write, const std::string& key, const T& value, const D& def = D())
    {
        if (write)
            (*this)(key, value, def);
    }
    // Written only when it differs from the default that reading a missing key gives.
    template <typename T, typename D = T>
    void Optional(const std::string& key, const T& value, const D& def = D())
    {
        if (!(value == static_cast<T>(def)))
            (*this)(key, value, def);
    }
    // A nested record, as a table under the key.
    template <typename R>
    void Record(const std::string& key, const R& record)
    {
        writer.BeginTable(key);
        SaveFields(record, writer);
        writer.EndTable();
    }
    template <typename R>
    void RecordWhen(bool write, const std::string& key, const R& record)
    {
        if (write)
            Record(key, record);
    }
    // A list of records, each a table without a key of its own; the arguments go to their VisitFields.
    template <typename R, typename... Args>
    void RecordList(const std::string& key, const std::vector<R>& records, Args&&... args)
    {
        writer.BeginTable(key);
        for (const R& record : records) {
            writer.BeginTable("");
            SaveFields(record, writer, args...);
            writer.EndTable();
        }
        writer.EndTable();
    }
    // A field whose saved form is computed from the record (save) and given back to it (load).
    template <typename T, typename Set, typename D = T>
    void Computed(const std::string& key, const T& saved, Set&&, const D& = D())
    {
        Codec<T>::Save(writer, key, saved);
    }
    // A field the owner reads before the record exists (the type a record is made from).
    template <typename T>
    void SaveOnly(const std::string& key, const T& value)
    {
        Codec<T>::Save(writer, key, value);
    }
    // A field written and read by the record's own code.
    template <typename SaveFn, typename LoadFn>
    void Custom(const std::string& key, SaveFn&& save, LoadFn&&)
    {
        save(writer, key);
    }
    // Keys that a part of the record writes at this place and that the record reads at a time of
    // its own (a part that needs what is loaded after it).
    template <typename SaveFn>
    void WriteOnly(SaveFn&& save)
    {
        save(writer);
    }
    // Layout only: the blank lines the files have always had.
    void NewLine() { writer.NewLine(); }

    LuaWriter& writer;
};

// Reads each field from the table with its default, in the order visited.
class FieldLoader {
public:
    static constexpr bool kLoading = true;
    explicit FieldLoader(const LuaTable& t) : table(t) {}

    template <typename T, typename D = T, std::enable_if_t<!IsWrapper<std::decay_t<T>>::value, int> = 0>
    void operator()(const std::string& key, T& value, const D& def = D())
    {
        if constexpr (std::is_same_v<D, KeepValue>)
            Codec<T>::Load(table, key, value, T(value));
        else
            Codec<T>::Load(table, key, value, static_cast<T>(def));
    }
    template <typename T, typename D = int, std::enable_if_t<IsWrapper<std::decay_t<T>>::value, int> = 0>
    void operator()(const std::string& key, T&& value, const D& def = D())
    {
        Codec<std::decay_t<T>>::Load(table, key, value, def);
    }
    template <typename T, typename D = T>
    void When(bool, const std::string& key, T& value, const D& def = D())
    {
        (*this)(key, value, def);
    }
    template <typename T, typename D = T>
    void Optional(const std::string& key, T& value, const D& def = D())
    {
        (*this)(key, value, def);
    }
    // A nested record is read only when the file holds its table; otherwise it keeps its values.
    template <typename R>
    void Record(const std::string& key, R& record)
    {
        if (table.IsTrue(key))
            LoadFields(record, table.GetTable(key));
    }
    template <typename R>
    void RecordWhen(bool, const std::string& key, R& record)
    {
        Record(key, record);
    }
    // Every element of the list is read as one record (one that is no table reads all defaults).
    template <typename R, typename... Args>
    void RecordList(const std::string& key, std::vector<R>& records, Args&&... args)
    {
        records.clear();
        for (const luabind::object& value : table.GetList<luabind::object>(key)) {
            LuaTable entry;
            entry.Assign(value);
            records.emplace_back();
            LoadFields(records.back(), entry, args...);
        }
    }
    template <typename T, typename Set, typename D = T>
    void Computed(const std::string& key, const T&, Set&& set, const D& def = D())
    {
        T value{};
        Codec<T>::Load(table, key, value, static_cast<T>(def));
        set(value);
    }
    template <typename T>
    void SaveOnly(const std::string&, const T&)
    {
    }
    template <typename SaveFn, typename LoadFn>
    void Custom(const std::string& key, SaveFn&&, LoadFn&& load)
    {
        load(table, key);
    }
    template <typename SaveFn>
    void WriteOnly(SaveFn&&)
    {
    }
    void NewLine() {}

    const LuaTable& table;
};

// Arguments after the table go to VisitFields: a record saved in more than one form names the form.
template <typename R, typename... Args>
void SaveFields(const R& record, LuaWriter& writer, Args&&... args)
{
    FieldSaver saver(writer);
    // The saving visitor only reads: the one field list is a non-const member so that loading can
    // use it too.
    const_cast<R&>(record).VisitFields(saver, std::forward<Args>(args)...);
}

template <typename R, typename... Args>
void LoadFields(R& record, const LuaTable& table, Args&&... args)
{
    FieldLoader loader(table);
    record.VisitFields(loader, std::forward<Args>(args)...);
}

}  // namespace savefields
