#pragma once
// One use of a weapon: the ordered entries it carries out now, the entries an enemy carries out
// at its next turn, and what belongs to the whole use. A plain value: copying it copies both lists
// entry by entry.
#include <string>

#include "game/board/SpaceDamage.h"

struct SkillEffect {
    DamageList effect;
    DamageList q_effect;
    std::string launch_sound;
    std::string impact_sound;
    Point piOrigin;  // no point
    Point piTarget;  // no point
    int iTeam = TEAM_NONE;
    int iOwner = -1;
    std::string sSkill;
    bool bNoContext = false;
    bool bAltColour = false;

    SkillEffect() = default;

    // Empties both lists and forgets the owner and the weapon; the origin, the team and the
    // flags stay.
    void Clear();

    int GetDamageCount() const { return static_cast<int>(effect.size()); }
    int GetQueuedCount() const { return static_cast<int>(q_effect.size()); }
    // Entry i (counted from 1) of the list itself; throws std::out_of_range outside 1..count.
    SpaceDamage& GetDamage(int i);
    SpaceDamage& GetQueuedDamage(int i);
    // The entries that move a unit (a path, not a melee lunge, no projectile): of the immediate
    // list and of the queued list.
    DamageList GetMovements() const;
    DamageList GetQueuedMovements() const;

    // The builders that weapon scripts use. Each appends copies; the arguments stay unchanged.
    void AddDamage(const SpaceDamage& d);
    void AddAnimation(const Point& p, const std::string& anim);
    void AddAnimation(const Point& p, const std::string& anim, int option);
    void AddEmitter(const Point& p, const std::string& emitter);
    void AddVoice(const std::string& event, int id);
    void AddQueuedVoice(const std::string& event, int id);
    void AddQueuedDamage(const SpaceDamage& d);
    bool AddMove(const PointList& path, float delay);
    void AddCharge(const PointList& path, float delay);
    void AddAirstrike(const Point& p, const std::string& image);
    void AddReverseAirstrike(const Point& p, const std::string& image);
    void AddDropper(const SpaceDamage& d, const std::string& image);
    void AddQueuedScript(const std::string& line);
    void AddScript(const std::string& line);
    void AddSound(const std::string& event);
    void AddBurst(const Point& p, const std::string& emitter, int dir);
    void AddQueuedCharge(const PointList& path, float delay);
    void AddLeap(const PointList& path, float delay);
    void AddBurrow(const PointList& path, float delay);
    void AddGrapple(const Point& from, const Point& to, const std::string& image);
    bool AddQueuedMove(const PointList& path, float delay);
    void AddDelay(float seconds);
    void AddProjectile(const SpaceDamage& d, const std::string& image, float delay = PROJ_DELAY);
    void AddProjectile(const Point& origin, const SpaceDamage& d, const std::string& image, float delay);
    void AddQueuedProjectile(const SpaceDamage& d, const std::string& image, float delay = PROJ_DELAY);
    void AddArtillery(const Point& origin, const SpaceDamage& d, const std::string& image, float delay);
    void AddArtillery(const SpaceDamage& d, const std::string& image, float delay = PROJ_DELAY);
    void AddQueuedArtillery(const SpaceDamage& d, const std::string& image, float delay = PROJ_DELAY);
    void AddMelee(const Point& origin, const SpaceDamage& d, float delay = FULL_DELAY);
    void AddQueuedMelee(const Point& origin, const SpaceDamage& d, float delay = FULL_DELAY);
    void AddBounce(const Point& p, int amount);
    void AddTeleport(const Point& from, const Point& to, float delay);
    void AddBoardShake(float strength);

    bool operator==(const SkillEffect& o) const;
};

// A new entry at p that only plays the sound.
SpaceDamage SoundEffect(const Point& p, const std::string& event);

// Entry i (counted from 1, as the scripts count) of a list; throws std::out_of_range outside
// 1..size, after logging the bad index, so that a script's mistake becomes a script error instead
// of a read past the end.
SpaceDamage& DamageListAt(DamageList& list, int i);
