/*
 * Keeps the sounding voices in one list and either sums them into a buffer or just moves them on.
 * Public methods take the lock before touching the list; Find and Move do not, so they need it
 * held already. The lock is not recursive: calling a public method while holding it would
 * deadlock. Start and Set clean the settings they store, so the mixing code can rely on their
 * ranges.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

Mixer::VoiceId Mixer::Start(AudioClipRef clip, const VoiceSettings& settings, double startSeconds) {
    if (!clip || clip->frameCount() == 0) return 0;
    double position = std::max(0.0, startSeconds) * clip->frequency();
    if (position >= clip->frameCount()) {
        if (!settings.loop) return 0;
        // A loop started past its end wraps: 2.5 s into a one-second clip at 44100 Hz is frame
        // 110250, which becomes 22050.
        position = std::fmod(position, clip->frameCount());
    }
    std::lock_guard lock(mutex_);
    // The counter is shared by all mixers and begins at 1, leaving 0 free to mean no voice.
    VoiceId id = nextId_++;
    voices_.push_back({id, std::move(clip), position, Sanitized(settings)});
    return id;
}

void Mixer::Set(VoiceId id, const VoiceSettings& settings) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->settings = Sanitized(settings);
}

void Mixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void Mixer::StopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

bool Mixer::IsPlaying(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return Find(id) != nullptr;
}

double Mixer::TimeOf(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    return v ? v->position / v->clip->frequency() : 0.0;
}

void Mixer::SetTime(VoiceId id, double seconds) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v) return;
    double frames = v->clip->frameCount();
    v->position = std::clamp(seconds * v->clip->frequency(), 0.0, frames);
    // Seeking to the very end takes a loop back to frame 0 but ends any other voice. The erase
    // invalidates v, so nothing may use it afterwards.
    if (v->settings.loop) v->position = std::fmod(v->position, frames);
    else if (v->position >= frames) std::erase_if(voices_, [id](const Voice& o) { return o.id == id; });
}

int Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

void Mixer::Mix(float* out, int frames) {
    // Voices add to the buffer, so it must start at zero. The max keeps a negative count from
    // turning into a huge size.
    std::fill(out, out + 2 * static_cast<size_t>(std::max(frames, 0)), 0.0f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        const float gain = v.settings.mute ? 0.0f : v.settings.volume;
        const double step = Step(v);
        // Muted and standing voices add nothing here, yet they stay in the list and still go
        // through Move below, so a muted one keeps its time.
        if (gain <= 0.0f || step <= 0.0) continue;
        const AudioClip& clip = *v.clip;
        const float* s = clip.samples().data();
        const int n = clip.frameCount();
        const bool stereo = clip.channels() == 2;
        const bool loop = v.settings.loop;
        double pos = v.position;
        for (int i = 0; i < frames; ++i) {
            // The clip can run out in the middle of the buffer. A voice that does not loop leaves
            // the rest to the others.
            if (pos >= n) {
                if (!loop) break;
                pos = std::fmod(pos, n);
            }
            int i0 = static_cast<int>(pos);
            int i1 = i0 + 1;
            // The last frame has no successor: a loop blends into its first frame, and other clips
            // blend towards silence, marked by -1.
            if (i1 >= n) i1 = loop ? 0 : -1;
            // The share of the next frame: at position 10.25 the result is three quarters of frame
            // 10 and one quarter of frame 11.
            float t = static_cast<float>(pos - i0);
            float l, r;
            if (stereo) {
                float l1 = i1 < 0 ? 0.0f : s[2 * i1], r1 = i1 < 0 ? 0.0f : s[2 * i1 + 1];
                l = s[2 * i0] + (l1 - s[2 * i0]) * t;
                r = s[2 * i0 + 1] + (r1 - s[2 * i0 + 1]) * t;
            } else {
                float m1 = i1 < 0 ? 0.0f : s[i1];
                l = r = s[i0] + (m1 - s[i0]) * t;
            }
            out[2 * i] += l * gain;
            out[2 * i + 1] += r * gain;
            pos += step;
        }
    }
    // Moving on is the same arithmetic as Advance, so both devices agree on timing.
    std::erase_if(voices_, [frames](Voice& v) { return !Move(v, frames); });
    // Clamped only after summing, so two voices at 0.8 reach 1.6 and are cut to 1, while opposite
    // signs can still cancel.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::Advance(int64_t frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [frames](Voice& v) { return !Move(v, static_cast<double>(frames)); });
}

// The pointer is good only while the lock is held and voices_ is not resized.
Mixer::Voice* Mixer::Find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

double Mixer::Step(const Voice& v) {
    // Clip frames per output frame: a 22050 Hz clip at pitch 2 gives 2 x 22050 / 44100 = 1.
    return v.settings.pitch * static_cast<double>(v.clip->frequency()) / kOutputFrequency;
}

bool Mixer::Move(Voice& v, double frames) {
    const double n = v.clip->frameCount();
    v.position += frames * Step(v);
    if (v.position < n) return true;
    if (!v.settings.loop) return false;
    // The remainder copes with a jump of several loop lengths at once.
    v.position = std::fmod(v.position, n);
    return true;
}

VoiceSettings Mixer::Sanitized(VoiceSettings s) {
    // NaN fails both comparisons of clamp's contract; treat it as silence and standstill.
    s.volume = std::isfinite(s.volume) ? std::clamp(s.volume, 0.0f, 1.0f) : 0.0f;
    s.pitch = std::isfinite(s.pitch) ? std::clamp(s.pitch, 0.0f, kMaxPitch) : 0.0f;
    return s;
}

}  // namespace engine
