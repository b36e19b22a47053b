/*
 * Answers where an entry's path begins and ends, with a fixed negative-x point for an empty path,
 * and compares two entries field by field.
 */
#include "game/board/SpaceDamage.h"

Point SpaceDamage::MoveStart() const
{
    // front() on an empty vector is undefined, so the empty path is answered first.
    if (movePath.empty())
        return Point(-1, 1);
    return movePath.front();
}

Point SpaceDamage::MoveEnd() const
{
    if (movePath.empty())
        return Point(-1, -1);
    return movePath.back();
}

bool SpaceDamage::operator==(const SpaceDamage& o) const
{
    // Stored values count, not their meaning: iDamage 0 and 500 (DAMAGE_ZERO) both give 0 from
    // GetDamage, yet such entries differ. SkillEffect compares its lists through this operator, so
    // a new field must be added here too.
    return loc == o.loc && iDamage == o.iDamage && iPush == o.iPush && iShield == o.iShield &&
           bSimpleMark == o.bSimpleMark && iFire == o.iFire && iFrozen == o.iFrozen && iInjure == o.iInjure &&
           iSmoke == o.iSmoke && iAcid == o.iAcid && iCrack == o.iCrack && bKO_Effect == o.bKO_Effect &&
           bBoosted == o.bBoosted && iAnimFlags == o.iAnimFlags && sAnimation == o.sAnimation && sSound == o.sSound &&
           sProjectileImage == o.sProjectileImage && sImageMark == o.sImageMark &&
           iProjectileType == o.iProjectileType && piProjectileOrigin == o.piProjectileOrigin && sPawn == o.sPawn &&
           iPawnTeam == o.iPawnTeam && iSourceTeam == o.iSourceTeam && bHide == o.bHide && bHidePath == o.bHidePath &&
           bHideIcon == o.bHideIcon && bEvacuate == o.bEvacuate && fDelay == o.fDelay && movePath == o.movePath &&
           iMoveType == o.iMoveType && iTerrain == o.iTerrain && sScript == o.sScript &&
           sGrappleName == o.sGrappleName && piGrappleSource == o.piGrappleSource && sItem == o.sItem &&
           iDamageKind == o.iDamageKind;
}
