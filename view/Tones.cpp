#include "view/Tones.h"

#include <algorithm>
#include <alsa/asoundlib.h>
#include <chrono>
#include <cmath>
#include <numbers>
#include <span>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct Tone {
    std::uint16_t Frequency;
    std::int32_t Duration;
};

constexpr Tone ReviewEndTones[] = {{1047, 100}, {1109, 100}, {1175, 100}};
constexpr Tone OpponentMoveTones[] = {{2093, 100}, {1976, 100}, {1857, 100}};
constexpr Tone RejectedTones[] = {{40, 200}};

constexpr unsigned SampleRate = 44100;

TToneSink& CurrentSink()
{
    static TToneSink sink = AlsaTone;
    return sink;
}

// The PCM device, opened on the first tone and kept for the rest of the run. When it cannot be
// opened, that is remembered and every tone becomes a silent wait.
class TonePcm {
public:
    ~TonePcm()
    {
        if (Handle)
            snd_pcm_close(Handle);
    }

    snd_pcm_t* Get()
    {
        if (Tried)
            return Handle;
        Tried = true;
        // Opened non-blocking so that a busy device fails at once instead of hanging the window.
        if (snd_pcm_open(&Handle, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
            Handle = nullptr;
            return nullptr;
        }
        if (snd_pcm_nonblock(Handle, 0) < 0
            || snd_pcm_set_params(Handle, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, SampleRate, 1, 50000)
                   < 0) {
            snd_pcm_close(Handle);
            Handle = nullptr;
        }
        return Handle;
    }

private:
    snd_pcm_t* Handle = nullptr;
    bool Tried = false;
};

void SilentWait(std::int32_t duration)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(duration));
}

// Writes all frames, recovering from an underrun once per write; false when the device failed.
bool WriteFrames(snd_pcm_t* pcm, const std::vector<std::int16_t>& samples)
{
    std::size_t done = 0;
    while (done < samples.size()) {
        snd_pcm_sframes_t n = snd_pcm_writei(pcm, samples.data() + done, samples.size() - done);
        if (n < 0)
            n = snd_pcm_recover(pcm, int(n), 1) < 0 ? -1 : 0;
        if (n < 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

}  // namespace

void PlayTone(std::uint16_t frequency, std::int32_t duration)
{
    // A copy, so that a sink may replace itself while it runs.
    const TToneSink sink = CurrentSink();
    sink(frequency, duration);
}

void PlayCue(std::uint8_t kind)
{
    std::span<const Tone> tones;
    switch (kind) {
    case cueReviewEnd:
        tones = ReviewEndTones;
        break;
    case cueOpponentMove:
        tones = OpponentMoveTones;
        break;
    case cueRejected:
        tones = RejectedTones;
        break;
    default:
        return;
    }
    for (const Tone& t : tones)
        PlayTone(t.Frequency, t.Duration);
}

TToneSink SetToneSink(TToneSink sink)
{
    if (!sink)
        sink = AlsaTone;
    return std::exchange(CurrentSink(), std::move(sink));
}

void SilentTone(std::uint16_t, std::int32_t) {}

void AlsaTone(std::uint16_t frequency, std::int32_t duration)
{
    if (duration <= 0 || frequency < 20 || frequency > 20000)
        return;
    static TonePcm device;
    snd_pcm_t* pcm = device.Get();
    if (!pcm) {
        SilentWait(duration);
        return;
    }
    const std::size_t frames = std::size_t(SampleRate) * std::size_t(duration) / 1000;
    // 3 ms fades at both ends keep the tone from clicking.
    const std::size_t fade = std::min<std::size_t>(SampleRate * 3 / 1000, frames / 2);
    std::vector<std::int16_t> samples(frames);
    const double step = 2.0 * std::numbers::pi * frequency / SampleRate;
    for (std::size_t i = 0; i < frames; ++i) {
        double gain = 0.3;
        if (i < fade)
            gain *= double(i) / double(fade);
        else if (frames - i <= fade)
            gain *= double(frames - i) / double(fade);
        samples[i] = std::int16_t(std::lround(32767.0 * gain * std::sin(step * double(i))));
    }
    const auto started = std::chrono::steady_clock::now();
    if (!WriteFrames(pcm, samples) || snd_pcm_drain(pcm) < 0) {
        // The device failed mid-tone: keep the length of the tone all the same.
        const auto spent = std::chrono::steady_clock::now() - started;
        const auto rest = std::chrono::milliseconds(duration) - spent;
        if (rest > std::chrono::milliseconds(0))
            std::this_thread::sleep_for(rest);
        snd_pcm_prepare(pcm);
        return;
    }
    snd_pcm_prepare(pcm);
}
