/*
 * Answers a press on the cover; the label is asked for even when the sound is off.
 */
#include "game/ui/ButtonGrayed.h"

#include "game/audio/Audio.h"

namespace floemark {

void ButtonGrayed::PlayWrong() {
    if (!audioWrong) audioWrong = Audio::Get().audioWrong;
    if (audioWrong && Audio::Get().isEnabled) audioWrong->Play();
    if (showNotUnlocked) showNotUnlocked();
}

}  // namespace floemark
