#include "game/units/PawnRef.h"

#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include <luabind/detail/inheritance.hpp>
#include <luabind/detail/instance_holder.hpp>
#include <luabind/detail/object_rep.hpp>

#include "game/scriptapi/ScriptPawnGone.h"
#include "game/units/Pawn.h"
#include "platform/os/Log.h"

namespace {

using luabind::detail::class_id;
using luabind::detail::registered_class;

// What a script's handle on a unit holds: the unit's life record, never the unit itself. Asked for
// the unit, it answers "no match" once the unit is gone; asked for the PawnRef, it answers that, so
// the converters can tell a gone unit from a value of another kind.
class ScriptPawnHolder : public luabind::detail::instance_holder {
public:
    ScriptPawnHolder(PawnRef pawnRef, bool constant) : instance_holder(constant), ref(std::move(pawnRef)) {}

    std::pair<void*, int> get(luabind::detail::cast_graph const& casts, class_id target) const override
    {
        if (target == registered_class<PawnRef>::id)
            return {const_cast<PawnRef*>(&ref), 0};
        Pawn* pawn = ref.Get();
        if (!pawn)
            return {nullptr, -1};
        if (target == registered_class<Pawn>::id)
            return {pawn, 0};
        // A unit is always the most derived object, so the unit's own id is its dynamic id.
        return casts.cast(pawn, registered_class<Pawn>::id, target, registered_class<Pawn>::id, pawn);
    }

    // A unit belongs to the unit registry; the scripts never take it over.
    void release() override { throw std::runtime_error("a unit cannot be handed to the scripts to own"); }

private:
    PawnRef ref;
};

}  // namespace

namespace scriptpawn {

void Push(lua_State* L, const Pawn* pawn, bool constant)
{
    if (!pawn) {
        lua_pushnil(L);
        return;
    }
    lua_rawgetp(L, LUA_REGISTRYINDEX, &luabind::detail::class_map_tag);
    const auto& classes = *static_cast<const luabind::detail::class_map*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    luabind::detail::class_rep* cls = classes.get(registered_class<Pawn>::id);
    if (!cls)
        throw std::runtime_error("Trying to use unregistered class");
    luabind::detail::object_rep* instance = luabind::detail::push_new_instance(L, cls);
    static_assert(sizeof(ScriptPawnHolder) <= 32, "the handle fits the instance's own buffer");
    void* storage = instance->allocate(sizeof(ScriptPawnHolder));
    instance->set_instance(new (storage) ScriptPawnHolder(pawn->GetRef(), constant));
}

bool IsGone(lua_State* L, int index)
{
    luabind::detail::object_rep* object = luabind::detail::get_instance(L, index);
    if (!object)
        return false;
    const auto* ref = static_cast<const PawnRef*>(object->get_instance(registered_class<PawnRef>::id).first);
    return ref && !ref->Get();
}

void CheckNotGone(lua_State* L, int index)
{
    if (!IsGone(L, index))
        return;
    luabind::detail::object_rep* object = luabind::detail::get_instance(L, index);
    const auto* ref = static_cast<const PawnRef*>(object->get_instance(registered_class<PawnRef>::id).first);
    std::string message = "the unit " + std::to_string(ref->GetId()) + " no longer exists";
    Log("Error: %s\n", message.c_str());
    // The binding library turns this into a script error in the calling script.
    throw std::runtime_error(message);
}

bool SameUnit(const PawnRef& a, const PawnRef& b) { return a.SameUnit(b); }

}  // namespace scriptpawn
