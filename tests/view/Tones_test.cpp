#include "view/Tones.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using Tones = std::vector<std::pair<int, int>>;

// Records the tones of one test and puts the previous sink back afterwards.
class ToneRecorder {
public:
    ToneRecorder() : Previous(SetToneSink([this](std::uint16_t f, std::int32_t d) { Heard.emplace_back(f, d); })) {}
    ~ToneRecorder() { SetToneSink(Previous); }
    Tones Heard;

private:
    TToneSink Previous;
};

}  // namespace

TEST(Tones, CuesSoundTheirTonesInOrder)
{
    struct Case {
        int Kind;
        Tones Expected;
    };
    const Case cases[] = {
        {cueReviewEnd, {{1047, 100}, {1109, 100}, {1175, 100}}},
        {cueOpponentMove, {{2093, 100}, {1976, 100}, {1857, 100}}},
        {cueRejected, {{40, 200}}},
        {3, {}},
        {255, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        ToneRecorder recorder;
        PlayCue(std::uint8_t(c.Kind));
        EXPECT_EQ(c.Expected, recorder.Heard);
    }
}

TEST(Tones, ToneSinkIsReplacedAndRestored)
{
    Tones outer;
    const TToneSink before = SetToneSink([&](std::uint16_t f, std::int32_t d) { outer.emplace_back(f, d); });
    {
        ToneRecorder inner;
        PlayTone(440, 5);
        EXPECT_EQ((Tones{{440, 5}}), inner.Heard);
    }
    PlayTone(880, 7);
    EXPECT_EQ((Tones{{880, 7}}), outer);
    // An empty sink puts the ALSA sink back; it is handed back as a callable sink.
    SetToneSink(TToneSink());
    const TToneSink alsa = SetToneSink(before);
    EXPECT_TRUE(static_cast<bool>(alsa));
}
