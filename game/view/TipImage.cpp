#include "game/view/TipImage.h"

#include <cctype>
#include <cstdio>
#include <unordered_map>

#include "Utilities/CSurface.h"
#include "Utilities/DrawState.h"
#include "engine/core/FrameTimer.h"
#include "engine/script/LuaCall.h"
#include "game/board/Board.h"
#include "game/board/BoardTypes.h"
#include "game/board/GameEvents.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/PawnFactory.h"
#include "game/units/Skill.h"
#include "game/units/SquadPassives.h"
#include "platform/os/Log.h"

namespace {

constexpr int kTipSize = 6;
constexpr int kWindowW = TipImage::kWindowW;
constexpr int kWindowH = TipImage::kWindowH;
// Queued keys name their shot with one digit: "Queued1" .. "Queued9".
constexpr int kMaxQueued = 9;

std::unordered_map<std::string, std::unique_ptr<TipImage>>& Cache() { return GetTipImageState().cache; }

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The unit type a picture places, when the content defines it. The stand-in names of the preview
// unit table's defaults ("TankMech" for a weapon of no class, say) are not every content's units:
// a missing one becomes a unit of the squad (the table's types), else the content's basic mech, so
// that building a picture looks up no type the content lacks.
std::string DefinedType(LuaEnv& lua, const std::string& type)
{
    if (type.empty() || lua.GlobalExists(type))
        return type;
    for (const std::string& t : GetTipImageState().previewTypes)
        if (lua.GlobalExists(t))
            return t;
    return "PunchMech";
}

// The digit at index i of the key as a number, or -1 when the key is shorter or it is no digit.
int DigitAt(const std::string& key, size_t i)
{
    if (i >= key.size() || !std::isdigit(static_cast<unsigned char>(key[i])))
        return -1;
    return key[i] - '0';
}

// Keeps the scripts' current unit, board and campaign and hands them back at the end. Kept here, not
// in the script environment's own slots, so that a picture drawn while someone else holds those
// slots leaves them alone.
class ScriptGlobalsGuard {
public:
    explicit ScriptGlobalsGuard(ActiveLua& env)
        : lua(env), pawn(env.CurrentPawn()), board(env.ScriptCallGlobalBoard("GetBoard")),
          game(env.ScriptCallGlobalGameMap("GetGame"))
    {
    }
    ~ScriptGlobalsGuard()
    {
        lua.CallFunction<void>("SetPawn", pawn);
        lua.CallFunction<void>("SetBoard", board);
        lua.CallWithGameMap("SetGame", game);
    }
    ScriptGlobalsGuard(const ScriptGlobalsGuard&) = delete;
    ScriptGlobalsGuard& operator=(const ScriptGlobalsGuard&) = delete;

private:
    ActiveLua& lua;
    Pawn* pawn;
    Board* board;
    GameMap* game;
};

}  // namespace

TipImage::TipImage(ActiveLua& env, const std::string& weaponId) : lua(&env), id(weaponId)
{
    std::string custom = CallLuaMethod<std::string>(*lua, id, "GetCustomTipImage");
    if (!custom.empty())
        id = custom;

    pBoard = std::make_unique<Board>(env);
    pBoard->SetPreview(true);
    skill = std::make_shared<Skill>(env, pBoard.get(), TEAM_PLAYER, id);
    if (pBoard->width != kTipSize || pBoard->height != kTipSize) {
        pBoard->width = kTipSize;
        pBoard->height = kTipSize;
        pBoard->ResetBoard();
    }
    iPhaseCount = 3;

    std::vector<std::string> keys = CallLuaMethod<std::vector<std::string>>(*lua, id, "GetTipData", true);
    std::vector<Point> spaces = CallLuaMethod<std::vector<Point>>(*lua, id, "GetTipData", false);
    std::string customPawn = CallLuaMethod<std::string>(*lua, id, "GetTipString", std::string("CustomPawn"));
    std::string customEnemy = CallLuaMethod<std::string>(*lua, id, "GetTipString", std::string("CustomEnemy"));
    float length = CallLuaMethod<float>(*lua, id, "GetTipNum", std::string("Length"));
    if (length != -1.0f && length > 0.0f)
        fLength = length;
    timer.duration = fLength;
    iRain = static_cast<int>(CallLuaMethod<float>(*lua, id, "GetTipNum", std::string("Rain")));
    if (iRain == 0)
        iRain = -1;  // a failed read answers 0: no weather
    if (iRain != -1)
        pBoard->SetWeather(3, iRain, Point(0, 0), Point(8, 8), -1.0f);

    std::string carrier = DefinedType(*lua,
        customPawn.empty() ? GetTipImageUnit(CallLuaGetter<std::string>(*lua, id, "Class")) : customPawn);
    // The carrier is created first: its team decides how the other keys read.
    Pawn* probe = GetPawnFactory().CreatePawn(carrier);
    bEnemyUnit = probe && probe->GetTeam() == TEAM_ENEMY;
    if (probe)
        GetPawnFactory().DeletePawn(probe);

    ReadKeys(keys, spaces, customEnemy);
    bDisabled = keys.empty() || !pUnit;
    currentSkill = skill;
    iShots = pBoard->IsValid(secondOrigin) ? 2 : 1;
}

TipImage::~TipImage()
{
    // The board's lists may name units that were deleted behind the picture's back: only a unit
    // still registered, and standing on this board, is told it leaves it; the lists are then
    // emptied without reading the others, so the board's own teardown touches none of them.
    if (pBoard) {
        PawnFactory& factory = GetPawnFactory();
        auto detach = [this, &factory](Pawn* pawn) {
            if (factory.IsRegistered(pawn) && pawn->board == pBoard.get()) {
                pawn->board = nullptr;
                pawn->SetBoard(nullptr);
            }
        };
        for (Pawn* pawn : pBoard->pawns)
            detach(pawn);
        for (Pawn* pawn : pBoard->spawnQueue)
            detach(pawn);
        pBoard->pawns.clear();
        pBoard->spawnQueue.clear();
    }
    for (PlacedUnit& u : units)
        if (Pawn* pawn = u.life.Get())
            GetPawnFactory().DeletePawn(pawn);
}

bool TipImage::IsIntact() const
{
    for (const PlacedUnit& u : units)
        if (!u.life.Get())
            return false;
    return true;
}

Pawn* TipImage::Place(const std::string& type, const Point& p, const std::string& key)
{
    Pawn* pawn = GetPawnFactory().CreatePawn(DefinedType(*lua, type));
    if (!pawn) {
        Log("Error: tip image of %s could not create a %s\n", id.c_str(), type.c_str());
        return nullptr;
    }
    pawn->SetBoard(pBoard.get());
    PlacedUnit record;
    record.pawn = pawn;
    record.life = pawn->GetRef();
    record.space = p;
    record.damaged = key.find("_Damaged") != std::string::npos;
    units.push_back(record);
    return pawn;
}

void TipImage::ReadKeys(const std::vector<std::string>& keys, const std::vector<Point>& spaces,
                        const std::string& customEnemy)
{
    if (keys.size() != spaces.size())
        Log("Error: tip image of %s has %d keys but %d spaces\n", id.c_str(), static_cast<int>(keys.size()),
                    static_cast<int>(spaces.size()));
    // The squad's other mech types, used up one by one for friendly units.
    std::vector<std::string> friends;
    std::string carrierType;
    for (size_t i = 0; i < keys.size() && i < spaces.size(); ++i) {
        const std::string& key = keys[i];
        const Point& p = spaces[i];
        if (!pBoard->IsValid(p)) {
            Log("Error: tip image of %s places %s outside its board\n", id.c_str(), key.c_str());
            continue;
        }
        if (key == "Target") {
            target = p;
        } else if (key == "Second_Origin") {
            secondOrigin = p;
        } else if (key == "Second_Target") {
            secondTarget = p;
        } else if (key == "Second_Click") {
            secondClick = p;
        } else if (StartsWith(key, "Unit")) {
            if (pUnit)
                continue;
            std::string custom = CallLuaMethod<std::string>(*lua, id, "GetTipString", std::string("CustomPawn"));
            carrierType = DefinedType(*lua,
                custom.empty() ? GetTipImageUnit(CallLuaGetter<std::string>(*lua, id, "Class")) : custom);
            pUnit = Place(carrierType, p, key);
            unitSpace = p;
            if (pUnit && !bEnemyUnit)
                pUnit->SetMech();
            if (carrierType == "SatelliteRocket")
                pBoard->SetCustomTile(p, "square_missilesilo2.png");
            friends.clear();
            for (const std::string& t : GetTipImageState().previewTypes)
                if (t != carrierType)
                    friends.push_back(t);
        } else if (StartsWith(key, "Ene") || StartsWith(key, "Spa")) {
            std::string type = bEnemyUnit ? GetTipImageUnit(key) : (!customEnemy.empty() ? customEnemy : "Scorpion2");
            Pawn* pawn = Place(type, p, key);
            if (!pawn)
                continue;
            units.back().spawn = StartsWith(key, "Spa");
            int n = DigitAt(key, 5);
            units.back().queued = n >= 1 ? n - 1 : -1;
            if (bEnemyUnit)
                pawn->SetMech();
        } else if (StartsWith(key, "Fri")) {
            std::string type;
            if (bEnemyUnit) {
                type = "Scorpion1";
            } else if (!friends.empty()) {
                type = friends.back();
                if (friends.size() > 1)
                    friends.pop_back();
            } else {
                type = "TankMech";
            }
            Pawn* pawn = Place(type, p, key);
            if (pawn && !bEnemyUnit)
                pawn->SetMech();
        } else if (StartsWith(key, "Que")) {
            // The shot number comes from content: only 1..9 name a queued shot.
            int n = DigitAt(key, 6);
            if (n < 1 || n > kMaxQueued) {
                Log("Error: tip image of %s has the queued key %s without a shot number 1..%d\n",
                            id.c_str(), key.c_str(), kMaxQueued);
                continue;
            }
            if (static_cast<int>(queuedTargets.size()) < n)
                queuedTargets.resize(static_cast<size_t>(n), Point(-1, -1));
            queuedTargets[static_cast<size_t>(n - 1)] = p;
        } else {
            static const struct {
                const char* prefix;
                int terrain;
            } kTerrain[] = {{"Mou", TERRAIN_MOUNTAIN}, {"Bui", TERRAIN_BUILDING}, {"For", TERRAIN_FOREST},
                            {"Hol", TERRAIN_HOLE},     {"Fir", 11},               {"Smo", 13},
                            {"Wat", TERRAIN_WATER}};
            for (const auto& t : kTerrain) {
                if (StartsWith(key, t.prefix)) {
                    terrainKinds.push_back(t.terrain);
                    terrainSpaces.push_back(p);
                    break;
                }
            }
        }
    }
}

void TipImage::PlayTurn(int phase)
{
    if (bDisabled)
        return;
    iPhase = phase;
    if (phase == 0) {
        Point origin = unitSpace;
        Point aim = target;
        if (iShots == 1 || iShot == 1) {
            iShot = 0;
            currentSkill = skill;
            for (PlacedUnit& u : units)
                if (u.pawn)
                    pBoard->RemovePawn(u.pawn);
            pBoard->ResetBoard();
            pBoard->ClearSpawns();
            for (PlacedUnit& u : units) {
                if (!u.pawn)
                    continue;
                // A unit killed in the last loop stands again with the health the data gave it.
                u.pawn->Reset();
                u.pawn->state.Reset();
                if (u.spawn)
                    pBoard->SpawnPawn(u.pawn, u.space);
                else
                    pBoard->AddPawn(u.pawn, u.space);
                if (u.damaged)
                    u.pawn->ModifyHealth(-2, false, 0);
                if (skill->GetTable() == "Passive_PlayerTurnShield" && u.pawn->GetTeam() == TEAM_PLAYER)
                    u.pawn->OnTurnStart(0);
                // The queued index comes from content: only a listed queued space counts.
                if (u.queued >= 0 && u.queued < static_cast<int>(queuedTargets.size()) &&
                    queuedTargets[static_cast<size_t>(u.queued)] != Point(-1, -1))
                    u.pawn->FireWeapon(queuedTargets[static_cast<size_t>(u.queued)], 1);
            }
            for (size_t i = 0; i < terrainKinds.size(); ++i) {
                const Point& p = terrainSpaces[i];
                if (terrainKinds[i] == 11)
                    pBoard->GetSpace(p).SetFire(true);
                else if (terrainKinds[i] == 13)
                    pBoard->SetSmoke(p, true, true);
                else
                    pBoard->SetSpaceTerrain(p.x, p.y, terrainKinds[i]);
            }
        } else {
            iShot = 1;
            origin = secondOrigin;
            aim = secondTarget;
            currentSkill = skill;
            if (secondOrigin != unitSpace) {
                Pawn* second = pBoard->GetPawn(secondOrigin);
                if (second && second->GetWeaponCount() > 0)
                    currentSkill = second->GetWeapon(second->GetWeaponCount() > 1 ? 1 : 0);
            }
        }
        if (!currentSkill)
            return;
        if (Pawn* shooter = pBoard->GetPawn(origin))
            lua->CallFunction<void>("SetPawn", shooter);
        currentSkill->ResetAim();
        currentSkill->ClearFirstClick();
        if (currentSkill->IsTwoClick()) {
            currentSkill->CalculateEffect(origin, target);
            currentSkill->TranslateFirstClick();
            aim = secondClick;
        }
        currentSkill->CalculateEffect(origin, aim);
        const SkillEffect& effect = currentSkill->GetEffect();
        if (!effect.effect.empty() && (currentSkill->IsEffectHidden() || !effect.q_effect.empty())) {
            if (currentSkill->IsLimited())
                currentSkill->SetUses(currentSkill->GetUses() - 1);
            currentSkill->OnFire();
        }
    } else if (phase == 2 && currentSkill) {
        if (currentSkill->GetEffect().q_effect.empty())
            currentSkill->FireForPreview();
        else
            currentSkill->FireQueuedForPreview();
        if (id.find("DeployBomb") == std::string::npos)
            pBoard->StartSpawning();
        currentSkill->ResetAim();
    }
}

void TipImage::MarkPreview(int phase)
{
    if (bDisabled || !currentSkill)
        return;
    bool queued = !currentSkill->GetEffect().q_effect.empty();
    if (phase == 0 && bEnemyUnit && queued)
        currentSkill->MarkEffect(true, true);
    else if (phase == 1)
        currentSkill->MarkEffect(bEnemyUnit, false);
    if (bEnemyUnit)
        return;
    for (PlacedUnit& u : units)
        if (u.pawn && !u.pawn->IsDead() && u.queued >= 0)
            u.pawn->MarkQueuedShot(false);
}

void TipImage::Advance(float frameDelta)
{
    float before = timer.GetProgress();
    timer.Advance(frameDelta);
    timer.duration = fLength > 0.0f ? fLength : 3.0f;
    float after = timer.GetProgress();
    static const float kThresholds[3] = {0.2f, 0.5f, 1.0f};
    float threshold = iPhase >= 0 && iPhase < 3 ? kThresholds[iPhase] : 1.0f;
    if (before <= threshold && after > threshold) {
        int next = iPhase + 1 >= iPhaseCount ? 0 : iPhase + 1;
        PlayTurn(next);
    } else if (!timer.running && !pBoard->IsBusy()) {
        PlayTurn(0);
        timer.Start(0.0f);
    }
    MarkPreview(iPhase);
}

template <typename F>
void TipImage::InPreview(F&& body)
{
    // The preview's board has no listener and is flagged a preview: what its rules do makes no
    // sound, says no voice line, shakes no pad, raises no event, teaches no tip, counts nothing
    // and gives no experience. What the preview shares with the real game is switched over here and
    // put back at the end: the action context and the scripts' current unit and board.
    KeptActionContext context;
    SetPreviewedPassive(skill ? skill->GetPassive() : std::string());
    {
        ScriptGlobalsGuard globals(*lua);
        lua->CallFunction<void>("SetBoard", pBoard.get());
        if (pUnit)
            lua->CallFunction<void>("SetPawn", pUnit);
        body();
    }
    SetPreviewedPassive(std::string());
}

void TipImage::Step()
{
    InPreview([this] {
        if (iPhase < 0)
            PlayTurn(0);
        pBoard->Update();
        pBoard->StepLook();
        Advance(g_fFrameDelta);
    });
}

void TipImage::Draw(int x, int y)
{
    shown = true;
    PushStencilMode();
    SetStencilMode(STENCIL_WRITE, 1, 1, STENCIL_ALWAYS);
    DrawRectInt(x, y, kWindowW, kWindowH, GL_Color(0.0f, 0.0f, 0.0f, 1.0f));
    SetStencilMode(STENCIL_TEST, 1, 1, STENCIL_EQUAL);
    InPreview([this, x, y] {
        // Its first turn sets the board up: shown before its first step, it stands ready to aim.
        if (iPhase < 0)
            PlayTurn(0);
        PushMatrix();
        Translate(static_cast<float>(x - 185), static_cast<float>(y - 50), 0.0f);
        pBoard->Render(0);
        pBoard->RenderOverlay();
        PopMatrix();
    });
    DrawRectOutline(x, y, kWindowW, kWindowH, 1, GL_Color(73.0f / 255.0f, 92.0f / 255.0f, 121.0f / 255.0f, 1.0f));
    PopStencilMode();
}

void StepShownTipImages()
{
    for (auto& entry : Cache()) {
        TipImage& image = *entry.second;
        if (!image.shown)
            continue;
        image.shown = false;
        // A picture whose units were deleted behind its back is built again when next drawn.
        if (image.IsIntact())
            image.Step();
    }
}

TipImage* GetTipImage(ActiveLua& lua, const std::string& weaponId)
{
    auto& cache = Cache();
    auto it = cache.find(weaponId);
    if (it != cache.end()) {
        if (it->second->IsIntact())
            return it->second.get();
        // Its units were deleted by someone else: the picture is built again rather than played
        // with units that no longer exist.
        Log("Tip image of %s lost its units; built again\n", weaponId.c_str());
        std::unique_ptr<TipImage> stale = std::move(it->second);
        cache.erase(it);
        stale.reset();
    }
    // Building reads the scripts and creates units on the preview's unheard board: keep the
    // scripts' current unit and board from the real game as well.
    ScriptGlobalsGuard globals(lua);
    return (cache[weaponId] = std::make_unique<TipImage>(lua, weaponId)).get();
}

void AppendTipImagePawns(std::vector<Pawn*>& out)
{
    for (const auto& entry : Cache()) {
        const TipImage& image = *entry.second;
        for (const TipImage::PlacedUnit& u : image.units)
            if (Pawn* pawn = u.life.Get())
                out.push_back(pawn);
        // Units a shot made on the picture's board (a spawn, a deployed bomb) are its own as well.
        if (const Board* board = image.GetBoard()) {
            for (Pawn* pawn : board->pawns)
                if (GetPawnFactory().IsRegistered(pawn))
                    out.push_back(pawn);
            for (Pawn* pawn : board->spawnQueue)
                if (GetPawnFactory().IsRegistered(pawn))
                    out.push_back(pawn);
        }
    }
}

void FlushTipImages() { Cache().clear(); }

void ClearTipImages()
{
    // The old pictures die after the state is fresh, so that nothing they do on the way out
    // meets a half-cleared table.
    TipImageState old;
    std::swap(old, GetTipImageState());
    SetPreviewedPassive(std::string());
}

void SetTipImageUnit(const std::string& name, const std::string& type)
{
    for (size_t i = 0; i < GetTipImageState().previewNames.size(); ++i) {
        if (GetTipImageState().previewNames[i] == name) {
            GetTipImageState().previewTypes[i] = type;
            return;
        }
    }
    GetTipImageState().previewNames.push_back(name);
    GetTipImageState().previewTypes.push_back(type);
}

void ClearTipImageUnits()
{
    GetTipImageState().previewNames.clear();
    GetTipImageState().previewTypes.clear();
}

std::string GetTipImageUnit(const std::string& name)
{
    for (size_t i = 0; i < GetTipImageState().previewNames.size(); ++i)
        if (GetTipImageState().previewNames[i] == name)
            return GetTipImageState().previewTypes[i];
    if (name == "Prime")
        return "PunchMech";
    if (name == "Brute")
        return "TankMech";
    if (name == "Ranged")
        return "ArtiMech";
    if (name == "Science")
        return "ScienceMech";
    if (name == "Enemy1" || name == "Enemy")
        return GetTipImageUnit("Prime");
    if (name == "Enemy2")
        return GetTipImageUnit("Brute");
    if (name == "Enemy3")
        return GetTipImageUnit("Ranged");
    if (name == "Enemy4")
        return GetTipImageUnit("Science");
    return "TankMech";
}

bool IsTechnoVekSquad()
{
    if (GetTipImageState().previewNames.empty())
        return false;
    for (const std::string& n : GetTipImageState().previewNames)
        if (n != "TechnoVek")
            return false;
    return true;
}

bool SquadHasClass(const std::string& cls)
{
    if (cls == "Any")
        return !IsTechnoVekSquad();
    for (const std::string& n : GetTipImageState().previewNames)
        if (n == cls)
            return true;
    return false;
}
