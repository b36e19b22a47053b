#pragma once
// The save -> load -> save check that every saved record's test runs: the record is written into a
// table, the text is read back as a data file (as a save is), a fresh record loads the table and is
// written again, and the two texts must be equal. A field that is written but not read back (or read
// under another key, or changed on the way) shows up as a difference between the texts.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

class LuaEnv;
class LuaTable;
class LuaWriter;

namespace test_support {

// The global the record's table is written under.
inline constexpr const char* kRoundTripGlobal = "RoundTripRecord";

// `save` writes the record's fields into the open table; `reload` loads the table into a fresh
// record and writes that one's fields. Answers the first text, for the test's own checks of it.
std::string ExpectSaveLoadSaveTexts(LuaEnv& env, const std::function<void(LuaWriter&)>& save,
                                    const std::function<void(const LuaTable&, LuaWriter&)>& reload);

namespace detail {
template <typename T>
T& Deref(T& value)
{
    return value;
}
template <typename T>
T& Deref(std::unique_ptr<T>& value)
{
    return *value;
}
template <typename T>
T& Deref(std::shared_ptr<T>& value)
{
    return *value;
}
}  // namespace detail

// For records with `Save(LuaWriter&) const` and `Load(const LuaTable&)`. `makeFresh` builds the
// record that loads (a value or a smart pointer); by default a default-constructed one.
template <typename R, typename Make>
std::string ExpectSaveLoadSaveRoundTrip(LuaEnv& env, const R& record, Make makeFresh)
{
    return ExpectSaveLoadSaveTexts(
        env, [&](LuaWriter& w) { record.Save(w); },
        [&](const LuaTable& table, LuaWriter& w) {
            auto fresh = makeFresh();
            auto& loaded = detail::Deref(fresh);
            loaded.Load(table);
            loaded.Save(w);
        });
}

template <typename R>
std::string ExpectSaveLoadSaveRoundTrip(LuaEnv& env, const R& record)
{
    return ExpectSaveLoadSaveRoundTrip(env, record, [] { return std::make_unique<R>(); });
}

}  // namespace test_support
