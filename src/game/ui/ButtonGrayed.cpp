#include "game/ui/ButtonGrayed.h"

#include "game/audio/Audio.h"
#include "game/flow/Manager.h"

namespace floemark {

void ButtonGrayed::PlayWrong() {
    if (!audioWrong && Audio::Instance) audioWrong = Audio::Instance->audioWrong;
    if (audioWrong && Audio::Instance && Audio::Instance->isEnabled) audioWrong->Play();
    if (Manager::Instance) Manager::Instance->SpawnNotUnlocked();
}

}  // namespace floemark
