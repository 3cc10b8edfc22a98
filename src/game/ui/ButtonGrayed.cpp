/*
 * A press looks up the error sound if none is set, plays it only while effects are enabled, and
 * asks for the label either way.
 */
#include "game/ui/ButtonGrayed.h"

#include "game/audio/Audio.h"
#include "game/flow/Manager.h"

namespace floemark {

void ButtonGrayed::PlayWrong() {
    if (!audioWrong) audioWrong = Audio::Get().audioWrong;
    if (audioWrong && Audio::Get().isEnabled) audioWrong->Play();
    if (Manager::Instance) Manager::Instance->SpawnNotUnlocked();
}

}  // namespace floemark
