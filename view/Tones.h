#pragma once

#include <cstdint>
#include <functional>

// Plain tones and the three acoustic cues of the board. Tones are synchronous: each call returns
// when its tone has ended. Every tone passes through one replaceable sink, so tests can record the
// tones without waiting and tools can stay silent.

// The cue kinds; any other value sounds nothing.
enum TCueKind : std::uint8_t {
    cueReviewEnd = 0,     // 1047, 1109, 1175 Hz for 100 ms each: a review reached the last move
    cueOpponentMove = 1,  // 2093, 1976, 1857 Hz for 100 ms each: the network opponent has moved
    cueRejected = 2,      // 40 Hz for 200 ms: a move was refused
};

// Receives every tone: frequency in Hz, duration in milliseconds. It must return when the tone
// is over (or at once, for a sink that only records).
using TToneSink = std::function<void(std::uint16_t frequency, std::int32_t duration)>;

// Sounds one tone of frequency Hz for duration ms through the current sink and returns after it.
void PlayTone(std::uint16_t frequency, std::int32_t duration);

// Sounds the tones of the cue kind one after the other through PlayTone, without pauses.
void PlayCue(std::uint8_t kind);

// Installs sink for every later tone and returns the one it replaces. An empty sink restores the
// default, AlsaTone.
TToneSink SetToneSink(TToneSink sink);

// The default sink: a sine tone on ALSA's "default" PCM device, blocking until it has been played.
// Where no device can be opened it waits silently for the same time. A frequency outside 20..20000
// Hz or a duration of 0 or less returns at once without sound.
void AlsaTone(std::uint16_t frequency, std::int32_t duration);

// A sink that returns at once and sounds nothing (for tools and benchmarks).
void SilentTone(std::uint16_t frequency, std::int32_t duration);
