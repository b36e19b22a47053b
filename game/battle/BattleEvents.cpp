#include "game/battle/BattleEvents.h"

#include "Utilities/SoundControl.h"
#include "game/board/BoardSpace.h"
#include "game/units/ActiveLua.h"
#include "game/board/GameEvents.h"
#include "game/board/VoiceEvents.h"
#include "game/hud/TipWindow.h"
#include "game/profile/Profile.h"
#include "game/units/Pawn.h"

void BattleEvents::Report(const FeedbackEvent& e)
{
    switch (e.kind) {
    case FeedbackKind::GameEvent: AddGameEvent(e.id, e.value); break;
    case FeedbackKind::NamedCounter: AddNamedEvent(e.value, e.cue); break;
    case FeedbackKind::Tutorial: ShowTutorial(e.cue, e.at, false); break;
    case FeedbackKind::TutorialSeen: MarkTutorialSeen(e.cue); break;
    case FeedbackKind::TipsCleared: RemoveMapTipsAt(e.at); break;
    case FeedbackKind::ActionFinished: TriggerActionVoice(*lua, e.unit); break;
    case FeedbackKind::VoiceLine: TriggerVoiceEvent(*lua, e.cue, e.value, e.id, -1); break;
    case FeedbackKind::KillCounted:
        if (e.unit) {
            // The career statistics count the kill for, or the loss against, the acting unit.
            ActionContext context = GetActionContext();
            GetProfile("")->OnKill(e.value, context.pawnId, e.unit->GetType(), context.pawnType);
        }
        break;
    case FeedbackKind::PopulationSpoke:
        // The people stay quiet while the battle is being set up or a save loads (sound muted).
        if (e.space && !SoundMuted)
            e.space->StartPopulationText(e.cue);
        break;
    case FeedbackKind::ExperienceEarned:
        if (e.receiver && !training)
            e.receiver->GainExperience(e.value);
        break;
    default: break;
    }
}
