#pragma once
// Stopping the battle playlist (the rest of the music is in SoundControl.h): the campaign stops it
// when a battle begins or resumes, the battle when its squad lands, and no next track follows
// until StartBattleMusic.
void StopBattleMusic();
