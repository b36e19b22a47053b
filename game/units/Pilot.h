#pragma once
// A pilot: the person in a mech. Its identity comes from the pilot script table named by its id;
// the program adds experience, up to two earned level-up skills, a short history and the power
// slots of its ability. Held by shared pointer (a unit, the squad, the stores, the statistics).
// A reward record applied to a pilot gives it the record's experience.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GL_Color.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/Animation.h"
#include "engine/ui/ValueBar.h"
#include "Utilities/ImageRef.h"
#include "game/units/EffectApplier.h"
#include "game/units/Reactor.h"
#include "game/units/PilotNames.h"
#include "game/units/PilotSkill.h"

class LuaEnv;
class BattleFeedback;
class LuaWriter;
class LuaTable;

// One band of the damaged portrait's glitch: rows top..bottom drawn again, shifted sideways.
struct GlitchSlice {
    int top = 0;
    int bottom = 0;
    int shift = 0;
    GL_Color colour{255, 255, 255, 1.0f};
};

// What the portrait shows of the pilot's unit: set by the unit on every health change and frame.
enum { PORTRAIT_NORMAL = 0, PORTRAIT_CRITICAL = 1, PORTRAIT_DESTROYED = 2 };

// The shared portrait images (a missing one is the registry's null image).
extern const char* const kPilotPlaceholderImage;
extern const char* const kEnemyPlaceholderImage;
extern const char* const kPortraitBackgroundImage;
extern const char* const kPortraitSwirlImage;

// The portrait background: style 2 the swirl, 1 the gray background, any other the background.
void DrawPortraitBackground(float scale, int style, int x, int y);
// A heading between two short lines, centred on cx.
void DrawHeadingWithLines(int width, int cx, int y, const std::string& text);

class Pilot : public EffectApplier {
public:
    // The pilot reads its type's table in the script environment it is made in, then and later
    // (skill info, level thresholds, names).
    explicit Pilot(LuaEnv& lua, const std::string& id = "");
    virtual ~Pilot() = default;

    // Reads the pilot table (portrait, cost, ability, personality, language, sex, name, voice,
    // power cost) and rolls the level-up skills.
    void LoadType();

    const std::string& GetId() const { return id; }
    const std::string& GetVoice() const { return voice; }
    const std::string& GetLanguage() const { return language; }
    std::string GetPersonality() const;
    std::vector<PilotSkill> GetSkills() const { return skills; }
    int GetLevel() const { return level; }
    int GetSex() const { return sex; }
    int GetCost() const { return cost; }
    int GetPowerCost() const { return powerCost; }
    const std::string& GetAbility() const { return ability; }
    const std::string& GetPortraitPath() const { return portraitPath; }
    // Finds the portrait images of a path ("portraits/" + path + ".png", its "_2", "_blink" and
    // "_glare" forms); a missing portrait shows the enemy or the pilot placeholder.
    void SetPortrait(const std::string& path, bool enemy);
    bool IsEnemyPortrait() const { return enemyPortrait; }
    // The image names found (empty for a missing damaged, blink or glare image).
    const std::string& GetPortraitImage() const { return portraitImage; }
    const std::string& GetPortrait2Image() const { return portrait2Image; }
    const std::string& GetBlinkImage() const { return blinkImage; }
    const std::string& GetGlareImage() const { return glareImage; }

    // --- portraits and panel (PilotPanel.cpp)
    void DrawPortrait(int x, int y, float scale) const;
    // Advances the idle animations and the glitch, then draws (swirl: the swirl background).
    void DrawAnimatedPortrait(int x, int y, float scale, bool swirl = false);
    void UpdatePortraitAnimation();
    void MakeGlitchSlices();
    void SetPortraitMode(int mode) { portraitMode = mode; }
    int GetPortraitMode() const { return portraitMode; }
    bool IsPortraitAnimRunning() const { return !portraitAnim.empty && portraitAnim.tracker.running; }
    const Animation& GetPortraitAnim() const { return portraitAnim; }
    const std::vector<GlitchSlice>& GetGlitchSlices() const { return glitchSlices; }
    int GetGlitchOffset() const { return glitchOffset; }
    // The panel's size at (0, 0), and the panel drawn at (x, y) (moved to stay on screen).
    Rect2D GetPanelRect(bool compact, bool expanded) const;
    Rect2D RenderPanel(bool compact, bool expanded, int x, int y) const;
    // Slots 1 and 2 are the level-up skills, 3 the ability: text keys.
    std::string GetSkillShortName(int slot) const;
    std::string GetSkillDescription(int slot) const;
    Rect2D GetSkillTooltip(int x, int y, int slot) const;
    std::string GetXpText() const;
    void DrawXpTooltip(int x, int y) const;

    // Level-up skills.
    static std::vector<PilotSkill> GetSkillPool(LuaEnv& env, const std::string& pilotId);
    void RollSkills();
    void SetFirstSkill(const std::string& skillId);
    void SetSkill(int slot, const std::string& skillId);
    PilotSkill GetAbilityInfo() const;
    bool HasSkill(const std::string& skillId) const;
    int GetHealthBonus() const;
    int GetMoveBonus() const;
    // The reactor bonus of the first earned skill that gives one (0 when none).
    int GetReactorBonus() const;
    // The grid bonus of the first earned skill that gives one (0 when none).
    int GetGridBonus() const;
    std::string GetLastSkillId() const;
    int GetStoreValue() const;

    // Experience.
    ValueBar GetXpBar() const { return xp; }
    int GetXp() const { return xp.GetValue(); }
    // Adds experience (a negative amount takes it away); true when it brought a new level. With a
    // listener, a pilot reaching its last level is reported to it (the achievement rules count it).
    bool AddXp(int amount);
    bool AddXp(int amount, BattleFeedback& feedback);
    void AddRecruitXp(BattleFeedback& feedback);
    // The recruit's starting experience for the current corporation's sector, and adding a known
    // amount of it (a saved reward's).
    static int RollRecruitXp();
    void AddRecruitXp(int points, BattleFeedback& feedback);
    int GetLevelThreshold() const;
    void ResetXpBar();
    bool IsXpMaxed() const;
    int GetXpMax() const { return xp.GetMax(); }
    // A reward record's experience.
    void ApplyEffect(Effect effect) override { AddXp(effect.xp); }
    void OnMechLost(bool tutorial);
    // Whether the pilot lives on once its mech is destroyed: the squad's medical passive, or a skill
    // of its own. The end of a mission and the game over's offer to carry on ask the same rule.
    bool SurvivesMechLoss(bool squadHasMedical) const;

    // Power of the ability.
    PowerSlotList GetPowerSlots() const { return power; }
    PowerSlotList TakePower();
    void CommitPower();
    void SetPowerSlots(const PowerSlotList& list) { power = list; }

    bool IsSpecialPilot() const;

    // Names.
    std::string GetName() const;
    void Rename(const std::string& newName);
    void ResetName(int oldLanguage, int newLanguage);
    // The entries of the name lists a drawn name was made of (empty for any other name).
    const std::vector<int>& GetNamePieces() const { return name_pieces; }
    std::string WrapName(int mode, int font, int maxWidth) const;
    const std::string& GetStoredName() const { return name; }
    const std::string& GetNameId() const { return name_id; }
    bool IsRenamed() const { return renamed; }

    // The nested pilot table of the saves.
    void Save(LuaWriter& writer) const;
    void Load(const LuaTable& table);
    // The saved fields, in the order of the file (defined where the pilot is saved).
    template <class V>
    void VisitFields(V& v);

    bool mechLost = false;
    bool artificial = false;
    bool leveledUp = false;
    int pendingXp = 0;
    int unitId = -1;
    bool starting = false;
    // Set by the hangar on the two recruits beside the chosen pilot and cleared on the chosen one:
    // the run's game-start voice line is spoken by the first mech whose pilot is no recruit.
    bool recruit = false;
    int travel = 0;
    int last_end = -1;
    int final = 0;

    // Portrait animation state: the damaged portrait's glitch and the idle blink, glare and look.
    AnimTracker glitchTimer{0.2f, false, false};
    std::vector<GlitchSlice> glitchSlices;
    int glitchStep = 0;
    int glitchSteps = 0;
    int glitchOffset = 0;
    int portraitMode = PORTRAIT_NORMAL;
    Animation portraitAnim;
    AnimTracker glareTimer{8.0f, true, true};
    AnimTracker blinkTimer{5.0f, true, true};

private:
    // Reads a drawn name in the language (or draws one when it cannot be read there).
    void ShowDrawnNameIn(int shownLanguage) const;

    // The portrait is one of the two placeholders (the id is written over it).
    bool ShowsPlaceholder() const;
    // The ability's power text ("Pilot_Powered" or "Pilot_PowerReq") and whether it is powered.
    std::string PowerText(bool& powered) const;

    // Not owned: the environment the pilot was made in, which outlives it.
    LuaEnv* lua;
    std::string portraitPath;
    bool enemyPortrait = false;
    std::string portraitImage;
    std::string portrait2Image;
    // The faces drawn every frame, kept resolved between registry changes (renewed by SetPortrait).
    ImageRef portraitRef{std::string()};
    ImageRef portrait2Ref{std::string()};
    std::string blinkImage;
    std::string glareImage;
    // The displayed name; a drawn one is read again in the language shown, which a const reader
    // may do.
    mutable std::string name;
    // A drawn name's entries in the name lists (empty for any other name), and the language its
    // name was last read in.
    mutable std::vector<int> name_pieces;
    mutable int nameLanguage = -1;
    ValueBar xp;
    int level = 0;
    std::string ability;
    std::string id;
    std::string personality;
    std::string language;
    int sex = SEX_NEUTRAL;
    // The sex was drawn when the pilot was made (its type gives no name): a save keeps it.
    bool sexDrawn = false;
    std::vector<PilotSkill> skills;
    int cost = 0;
    PowerSlotList power;
    int powerCost = 0;
    std::string voice;
    std::string name_id;
    bool renamed = false;
};

// A new pilot of that id (its type's name, portrait, voice and skills from the scripts).
std::shared_ptr<Pilot> MakePilot(LuaEnv& lua, const std::string& id);
// The same, as the stores of pilots (storage, score records) name it.
inline std::shared_ptr<Pilot> MakeSharedPilot(LuaEnv& lua, const std::string& id) { return MakePilot(lua, id); }
// A pilot of the squad, not the artificial stand-in of a mech without one.
inline bool IsRealPilot(const std::shared_ptr<Pilot>& pilot) { return pilot && !pilot->artificial; }
