// A script that keeps a unit past the unit's end sees it gone: a clear script error on use, never
// freed memory (the sanitizer build runs these too).
#include <functional>
#include <memory>
#include <string>

#include "engine/script/GlobalLuaCall.h"
#include "game/units/ActiveLua.h"
#include "game/units/PawnRef.h"
#include "tests/game/units/UnitTestSupport.h"

using unit_test::UnitFixture;

namespace {
class ScriptPawnRefTest : public UnitFixture {};

// Every way a unit ends while a script still holds it.
struct Ending {
    const char* name;
    std::function<void(Pawn*)> end;
};
}  // namespace

TEST_F(ScriptPawnRefTest, AKeptUnitThatIsDeletedIsSeenAsGone)
{
    std::unique_ptr<Pawn> loose;
    const Ending endings[] = {
        {"deleted through the registry", [](Pawn* p) { GetPawnFactory().DeletePawn(p); }},
        {"registry cleared", [](Pawn*) { GetPawnFactory().Reset(); }},
        {"registry keeps only others",
         [](Pawn*) { GetPawnFactory().DeleteAllPawns({GetPawnFactory().GetPawns().front()}); }},
        {"a unit of no registry destroyed", [&](Pawn*) { loose.reset(); }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        GetPawnFactory().CreatePawn("PunchMech");
        Pawn* unit = nullptr;
        if (std::string(ending.name) == "a unit of no registry destroyed") {
            loose = std::make_unique<Pawn>(g_ActiveLua, 1, "Scuttler");
            unit = loose.get();
        } else {
            unit = GetPawnFactory().CreatePawn("Scuttler");
        }
        const int id = unit->GetId();
        g_ActiveLua.CallFunction<void>("SetPawn", unit);
        Run("kept = Pawn again = Pawn squad = Squad() squad:AddPawn(kept) "
            "function GetKept() return kept end "
            "assert(kept:GetId() == " + std::to_string(id) + ")");
        g_ActiveLua.CallFunction<void>("SetPawn", static_cast<Pawn*>(nullptr));

        std::string log = Logged([&] { ending.end(unit); });
        EXPECT_EQ(log, "");
        const std::string gone = "the unit " + std::to_string(id) + " no longer exists";

        // A method call, a method with arguments, and handing the unit to a bound function or back
        // to the program: each a script error naming the unit, each logged.
        log = Logged([&] {
            Run("local ok, message = pcall(function() return kept:GetHealth() end) "
                "assert(not ok and message:find('" + gone + "', 1, true), tostring(message)) "
                "ok, message = pcall(function() kept:SetHealth(2) end) "
                "assert(not ok and message:find('" + gone + "', 1, true), tostring(message)) "
                "ok, message = pcall(function() Squad():AddPawn(kept) end) "
                "assert(not ok and message:find('" + gone + "', 1, true), tostring(message))");
        });
        EXPECT_EQ(log, "Error: " + gone + "\nError: " + gone + "\nError: " + gone + "\n");
        log = Logged([&] { EXPECT_EQ(g_ActiveLua.ScriptCallGlobalPawn("GetKept"), nullptr); });
        EXPECT_NE(log.find("Error: " + gone), std::string::npos) << log;
        EXPECT_EQ(GetLastLuaError(), "Something went wrong in <typename A> function GetKept");
        ClearLastLuaError();

        // A squad the script made gives nil for it; indexing reads what it reads for a live unit;
        // identity survives the unit.
        Run("assert(squad:PopPawn() == nil and squad:IsEmpty()) "
            "assert(kept.sNoSuchField == nil) "
            "assert(type(kept.GetHealth) == 'function') "
            "assert(kept == again and rawequal(kept, kept)) "
            "assert(type(tostring(kept)) == 'string')");
        g_ActiveLua.CallFunction<void>("SetPawn", GetPawnFactory().CreatePawn("PunchMech"));
        Run("assert(kept ~= Pawn) assert(Pawn:GetHealth() == 3) kept = nil again = nil squad = nil collectgarbage()");
        GetPawnFactory().Reset();
    }
}

TEST_F(ScriptPawnRefTest, HandlesReachLiveUnitsAsBefore)
{
    Pawn* unit = GetPawnFactory().CreatePawn("Scuttler");
    const Pawn* constant = unit;
    Run("function Health(u) return u:GetHealth() end "
        "function Hurt(u) u:SetHealth(1) end "
        "function Same(a, b) return a == b end");
    EXPECT_EQ(CallLuaFunction<int>("Health", unit), unit->GetHealth());
    EXPECT_TRUE(CallLuaFunction<bool>("Same", unit, constant));
    // A constant handle reaches the const operations only, as a const pointer always did.
    EXPECT_EQ(CallLuaFunction<int>("Health", constant), unit->GetHealth());
    std::string log = Logged([&] { CallLuaFunction<void>("Hurt", constant); });
    EXPECT_NE(unit->GetHealth(), 1) << log;
    ClearLastLuaError();
    CallLuaFunction<void>("Hurt", unit);
    EXPECT_EQ(unit->GetHealth(), 1);
    EXPECT_EQ(GetLastLuaError(), "");
}

TEST_F(ScriptPawnRefTest, TheRegistryOwnsItsUnits)
{
    PawnRef first;
    PawnRef kept;
    PawnRef stranger;
    {
        PawnFactory registry;
        registry.SetLua(g_ActiveLua);
        Pawn* a = registry.CreatePawn("PunchMech");
        Pawn* b = registry.CreatePawn("Scuttler");
        Pawn* c = registry.CreatePawn("Scuttler");
        first = a->GetRef();
        kept = b->GetRef();
        EXPECT_EQ(first.Get(), a);
        EXPECT_TRUE(first.SameUnit(a->GetRef()));
        EXPECT_FALSE(first.SameUnit(kept));

        const int firstId = a->GetId();
        registry.DeletePawn(a);
        EXPECT_EQ(first.Get(), nullptr);
        EXPECT_EQ(first.GetId(), firstId) << "a gone unit is still known by its id";
        EXPECT_FALSE(first.IsEmpty());
        registry.DeletePawn(a);  // twice: nothing, no double delete

        // A unit the registry does not own is neither taken over nor deleted.
        Pawn outsider(g_ActiveLua, 1, "Scuttler");
        stranger = outsider.GetRef();
        registry.DeleteAllPawns({&outsider, b});
        EXPECT_EQ(registry.GetPawns(), (std::vector<Pawn*>{b}));
        EXPECT_EQ(stranger.Get(), &outsider);
        EXPECT_FALSE(registry.IsRegistered(&outsider));
        EXPECT_EQ(kept.Get(), b);
        EXPECT_FALSE(registry.IsRegistered(c));
    }
    // The registry's end destroys what it still holds; the outsider went with its scope.
    EXPECT_EQ(kept.Get(), nullptr);
    EXPECT_EQ(stranger.Get(), nullptr);
    EXPECT_EQ(PawnRef().Get(), nullptr);
    EXPECT_EQ(PawnRef().GetId(), 0);
}
