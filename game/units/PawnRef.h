#pragma once
// A reference to a unit that knows when the unit is gone. Every unit carries one small shared
// life record; the unit clears it when it is destroyed, whoever destroys it (the registry, a tip
// image's private board, a test). Holders that outlive a call (the scripts' handles, kept globals)
// hold a PawnRef instead of a plain pointer and read null once the unit is gone, never freed memory.
#include <memory>
#include <type_traits>

#include <lua.hpp>
#include <luabind/detail/policy.hpp>

class Pawn;

// Shared between one unit and the references to it.
struct PawnLife {
    Pawn* pawn = nullptr;  // null once the unit is destroyed
    int id = 0;            // the unit's id as it was when it was destroyed
};

class PawnRef {
public:
    PawnRef() = default;
    explicit PawnRef(std::shared_ptr<const PawnLife> lifeRecord) : life(std::move(lifeRecord)) {}

    // The unit, or null when it is gone (or the reference is empty).
    Pawn* Get() const { return life ? life->pawn : nullptr; }
    // The unit's id, also after it is gone; 0 for an empty reference.
    int GetId() const;
    bool IsEmpty() const { return !life; }
    // Two references on one unit, alive or gone.
    bool SameUnit(const PawnRef& other) const { return life == other.life; }

private:
    std::shared_ptr<const PawnLife> life;
};

// The unit's side of the life record: made with the unit, cleared by the unit's destructor. A unit
// is never copied, so neither is its life record.
class PawnLifeline {
public:
    explicit PawnLifeline(Pawn* pawn) : life(std::make_shared<PawnLife>()) { life->pawn = pawn; }
    PawnLifeline(const PawnLifeline&) = delete;
    PawnLifeline& operator=(const PawnLifeline&) = delete;

    PawnRef Ref() const { return PawnRef(life); }
    // Called first thing in the unit's destructor.
    void End(int id)
    {
        life->pawn = nullptr;
        life->id = id;
    }

private:
    std::shared_ptr<PawnLife> life;
};

// How a unit crosses into the scripts (game/scriptapi/ScriptPawnRef.cpp). A script keeps what it
// is handed as long as it likes (in a global, a mission table, a squad), while the unit is
// destroyed whenever the game is done with it. So the handle a script holds is a PawnRef, not a
// plain pointer: once the unit is gone, calling a method on the handle, or handing it back to the
// program, raises the script error "the unit N no longer exists" (logged as "Error: the unit N no
// longer exists") instead of reading freed memory. Indexing a gone unit's handle for anything that
// is not a method reads nil, as for a live one; two handles on one unit stay equal after it is gone.
//
// The binding library picks its conversions through default_converter; the specialisation at the
// end serves every form of a unit pointer or reference. It lives here, with the unit, so that no
// file can convert a unit without it.
namespace scriptpawn {

// Every form of a unit pointer or reference the binding library converts.
template <class T>
struct IsUnitConversion {
    using Bare = std::remove_cv_t<std::remove_reference_t<T>>;
    static constexpr bool value =
        std::is_same_v<std::remove_cv_t<std::remove_pointer_t<Bare>>, Pawn> &&
        (std::is_pointer_v<Bare> || std::is_reference_v<T>);
};

// Pushes a script handle on the unit (nil for null). A constant handle only reaches the unit's
// const operations, as the binding library does for const pointers.
void Push(lua_State* L, const Pawn* pawn, bool constant);
// Raises the script error when the value at index is a handle on a unit that is gone; the
// converters call it when a value did not convert.
void CheckNotGone(lua_State* L, int index);
// The script-facing __eq of units: the same unit, alive or gone.
bool SameUnit(const PawnRef& a, const PawnRef& b);

// The binding library's converter of the form, with the unit pushed as a handle and a handle on
// a gone unit reported clearly.
template <class Base, class Arg, bool Constant>
struct Converter : Base {
    typedef Converter type;
    using Base::apply;
    void apply(lua_State* L, Arg pawn)
    {
        if constexpr (std::is_pointer_v<Arg>)
            Push(L, pawn, Constant);
        else
            Push(L, &pawn, Constant);
    }
    template <class Tag>
    int match(lua_State* L, Tag tag, int index)
    {
        int score = Base::match(L, tag, index);
        if (score < 0)
            CheckNotGone(L, index);
        return score;
    }
};

template <class T>
struct ConverterFor {
    using Bare = std::remove_cv_t<std::remove_reference_t<T>>;
    static constexpr bool kPointer = std::is_pointer_v<Bare>;
    static constexpr bool kConstant =
        kPointer ? std::is_const_v<std::remove_pointer_t<Bare>> : std::is_const_v<std::remove_reference_t<T>>;
    using Unit = std::conditional_t<kConstant, const Pawn, Pawn>;
    using type = std::conditional_t<
        kPointer,
        Converter<std::conditional_t<kConstant, luabind::detail::const_pointer_converter, luabind::detail::pointer_converter>,
                  Unit*, kConstant>,
        Converter<std::conditional_t<kConstant, luabind::detail::const_ref_converter, luabind::detail::ref_converter>,
                  Unit&, kConstant>>;
};

}  // namespace scriptpawn

namespace luabind {
template <class T>
struct default_converter<T, std::enable_if_t<scriptpawn::IsUnitConversion<T>::value>>
    : scriptpawn::ConverterFor<T>::type {
    typedef default_converter type;
};
}  // namespace luabind
