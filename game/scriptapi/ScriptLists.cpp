// The list classes through which scripts and the program exchange sequences. Scripts count
// positions from 1; a position outside the list is a script error, never a read outside it.
#include <cstdlib>

#include <luabind/luabind.hpp>

#include "engine/core/Point.h"
#include "game/board/SkillEffect.h"
#include "game/board/SpaceDamage.h"
#include "game/scriptapi/GameScriptAPI.h"

namespace {

template <typename List>
int ListSize(const List& list)
{
    return static_cast<int>(list.size());
}

template <typename List>
bool ListEmpty(const List& list)
{
    return list.empty();
}

// A copy of the element: changing it does not change the list.
template <typename List>
typename List::value_type ListIndex(const List& list, int i)
{
    return list[ScriptListPosition(i, list.size())];
}

template <typename List>
typename List::value_type ListBack(const List& list)
{
    return list[ScriptListPosition(static_cast<int>(list.size()), list.size())];
}

template <typename List>
void ListPushBack(List& list, const typename List::value_type& value)
{
    list.push_back(value);
}

template <typename List>
void ListErase(List& list, int i)
{
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(ScriptListPosition(i, list.size())));
}

// Appends the spaces of a width x height field in a line from `origin` in each of the four directions
// in turn (up, right, down, left), from `first` steps out up to `last` steps or the field's edge. The
// weapons' target areas are such lines, and the enemy planner asks for one from every space an
// enemy could reach: made here, a line costs the script one call instead of a point and a call for
// each of its spaces.
// A line's step count as the script gave it, held where no board reaches (a script may pass
// math.huge for "to the edge"; NaN gives no steps).
int LineStepWithin(double steps, int reach)
{
    if (!(steps > -reach))
        return -reach;
    if (!(steps < reach))
        return reach;
    return static_cast<int>(steps);
}

void AddLinesToList(PointList& list, const Point& origin, double firstStep, double lastStep, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    const int reach = width + height + std::abs(origin.x) + std::abs(origin.y);
    const int first = LineStepWithin(firstStep, reach);
    const int last = LineStepWithin(lastStep, reach);
    const int dx[] = {0, 1, 0, -1};
    const int dy[] = {-1, 0, 1, 0};
    for (int i = 0; i < 4; ++i) {
        int x = origin.x + dx[i] * first;
        int y = origin.y + dy[i] * first;
        for (int n = first; x >= 0 && y >= 0 && x < width && y < height && n <= last; ++n) {
            list.push_back(Point(x, y));
            x += dx[i];
            y += dy[i];
        }
    }
}

// The element itself: scripts change entries of a weapon's effect in place.
SpaceDamage& DamageIndex(DamageList& list, int i) { return DamageListAt(list, i); }
SpaceDamage& DamageBack(DamageList& list) { return DamageListAt(list, static_cast<int>(list.size())); }

}  // namespace

void RegisterScriptPointList(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<PointList>("PointList")
                  .def(constructor<>())
                  .def("size", &ListSize<PointList>)
                  .def("index", &ListIndex<PointList>)
                  .def("push_back", &ListPushBack<PointList>)
                  .def("back", &ListBack<PointList>)
                  .def("erase", &ListErase<PointList>)
                  .def("empty", &ListEmpty<PointList>)
                  .def("AddLines", &AddLinesToList)];
}

void RegisterScriptIntList(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<IntList>("IntList")
                  .def(constructor<>())
                  .def("size", &ListSize<IntList>)
                  .def("index", &ListIndex<IntList>)
                  .def("push_back", &ListPushBack<IntList>)
                  .def("back", &ListBack<IntList>)
                  .def("erase", &ListErase<IntList>)
                  .def("empty", &ListEmpty<IntList>)];
}

void RegisterScriptUIntList(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<UIntList>("UIntList")
                  .def(constructor<>())
                  .def("size", &ListSize<UIntList>)
                  .def("index", &ListIndex<UIntList>)
                  .def("push_back", &ListPushBack<UIntList>)
                  .def("back", &ListBack<UIntList>)];
}

void RegisterScriptDamageList(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<DamageList>("DamageList")
                  .def(constructor<>())
                  .def("size", &ListSize<DamageList>)
                  .def("index", &DamageIndex)
                  .def("push_back", &ListPushBack<DamageList>)
                  .def("back", &DamageBack)
                  .def("empty", &ListEmpty<DamageList>)];
}
