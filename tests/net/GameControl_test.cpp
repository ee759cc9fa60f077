/*
 * Checks the text form of game commands in both directions: ParseGameControl fills a TGameControl
 * from a line, and GameControlText turns it back into text. Accepted lines must come back in one
 * fixed form, whatever the field order they arrived in. Refused lines must return false with an
 * error message and leave the caller's object as it was. Feature words of the kind listed after
 * "hello" are matched separately through HasFeature.
 */
#include "net/GameControl.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(GameControl, EachCommandReadsAndWritesBackAsItTravels)
{
    // These are already in the form the writer produces, so the output must equal the input
    // exactly. Points count from 0, which makes 18 the last valid coordinate, and "time=0+60x5"
    // shows that zero main time is allowed when periods follow.
    const char* const texts[] = {
        "hello 1",
        "hello 2 clocks undo",
        "pass",
        "resign",
        "undo?",
        "undo yes",
        "undo no",
        "count?",
        "count yes",
        "count no",
        "dead 0,18",
        "alive 18,0",
        "agree",
        "setup colour=black handicap=0 komi=6.5 time=none",
        "setup colour=white handicap=9 komi=-3.5 time=1800+30x3",
        "setup colour=white handicap=2 komi=0 time=0+60x5",
        "setup colour=black handicap=0 komi=7.5 time=none size=9",
        "setup colour=white handicap=5 komi=0.5 time=none size=13",
        "setup yes",
        "setup no",
        "clock 0",
        "clock 86400000",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        TGameControl c;
        std::string error;
        // ASSERT ends the whole test at the first text that fails to parse, as there would be no
        // parsed command to write back.
        ASSERT_TRUE(ParseGameControl(text, c, error)) << error;
        EXPECT_EQ(text, GameControlText(c));
    }
}

TEST(GameControl, SetupFieldsAreReadInAnyOrder)
{
    TGameControl c;
    std::string error;
    ASSERT_TRUE(ParseGameControl("setup time=600+20x1 komi=7 handicap=3 colour=black", c, error));
    EXPECT_EQ(TControlKind::Setup, c.Kind);
    // Komi is held in half points, so 7 becomes 14 and stays an integer even for values like 6.5.
    // The time 600+20x1 fills the last three numbers in the order written.
    const TGameSetup expected{1, 3, 14, {600, 20, 1}};
    EXPECT_EQ(expected, c.Setup);
    // An even number of halves is written without a decimal part: 14 gives "7", not "7.0".
    EXPECT_EQ("7", KomiText(c.Setup.KomiHalves));
}

TEST(GameControl, SetupSizeIsOptionalAndNineteenWhenMissing)
{
    const struct {
        const char* Text;
        int Size;
        const char* Written;  // as it travels back
    } cases[] = {
        {"setup colour=black handicap=0 komi=6.5 time=none", 19, "setup colour=black handicap=0 komi=6.5 time=none"},
        {"setup size=9 colour=black handicap=4 komi=0 time=none", 9,
         "setup colour=black handicap=4 komi=0 time=none size=9"},
        {"setup colour=white handicap=9 komi=0 time=none size=13", 13,
         "setup colour=white handicap=9 komi=0 time=none size=13"},
        // 19 said aloud is the same setup a peer without sizes sends.
        {"setup colour=black handicap=0 komi=6.5 time=none size=19", 19,
         "setup colour=black handicap=0 komi=6.5 time=none"},
        {"setup colour=black handicap=0 komi=6.5 time=none size=5", 5,
         "setup colour=black handicap=0 komi=6.5 time=none size=5"},
        {"setup colour=black handicap=4 komi=6.5 time=none size=7", 7,
         "setup colour=black handicap=4 komi=6.5 time=none size=7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        TGameControl control;
        std::string error;
        ASSERT_TRUE(ParseGameControl(c.Text, control, error)) << error;
        EXPECT_EQ(c.Size, control.Setup.BoardSize);
        // Written differs from Text where the input is not in the fixed form: a leading size=9
        // moves to the end, and size=19 is dropped because it equals the default.
        EXPECT_EQ(c.Written, GameControlText(control));
    }
}

TEST(GameControl, FeaturesAreWholeWords)
{
    EXPECT_TRUE(HasFeature("size", BoardSizeFeature));
    EXPECT_TRUE(HasFeature("clocks size undo", BoardSizeFeature));
    EXPECT_FALSE(HasFeature("", BoardSizeFeature));
    // Both words contain "size", so a plain substring search would wrongly match here.
    EXPECT_FALSE(HasFeature("sizes boardsize", BoardSizeFeature));
}

TEST(GameControl, MalformedCommandsAreRefusedAndChangeNothing)
{
    // Many entries sit just past a limit. Handicap may be 0 or start at 2, so 1 and 10 fail; size
    // 7 accepts 4 stones but not 5, and size 6 refuses even 2. Komi 6.25 is not a whole number of
    // halves. Apart from size, a setup field may not be left out, and a repeated one does not
    // stand in for it. The explicit length 5 keeps the NUL in the string, which would otherwise
    // end as a valid "pass".
    const std::string refused[] = {
        "",
        "PASS",
        "pass ",
        " pass",
        "pass now",
        "undo",
        "undo maybe",
        "count",
        "hello",
        "hello 0",
        "hello -1",
        "hello x",
        "dead 19,0",
        "dead 3",
        "dead 3,",
        "dead -1,2",
        "dead 3,4,5",
        "alive",
        "setup colour=red handicap=0 komi=6.5 time=none",
        "setup colour=black handicap=1 komi=6.5 time=none",
        "setup colour=black handicap=10 komi=6.5 time=none",
        "setup colour=black handicap=0 komi=6.25 time=none",
        "setup colour=black handicap=0 komi=999 time=none",
        "setup colour=black handicap=0 komi=6.5",
        "setup colour=black colour=white komi=6.5 time=none",
        "setup colour=black handicap=0 komi=6.5 time=none size=4",
        "setup colour=black handicap=0 komi=6.5 time=none size=20",
        "setup colour=black handicap=0 komi=6.5 time=none size=",
        "setup colour=black handicap=0 komi=6.5 time=none size=9x9",
        "setup colour=black handicap=0 komi=6.5 time=none size=9 size=9",
        "setup colour=black handicap=0 komi=6.5 size=9",
        "setup colour=black handicap=5 komi=6.5 time=none size=7",
        "setup colour=black handicap=2 komi=6.5 time=none size=6",
        "setup colour=black handicap=0 komi=6.5 time=30+0x3",
        "setup colour=black handicap=0 komi=6.5 time=30+10x0",
        "setup colour=black handicap=0 komi=6.5 time=0+0x0",
        "setup colour=black handicap=0 komi=6.5 time=60",
        "setup maybe",
        "clock",
        "clock -5",
        "clock +5",
        "clock 99999999999",
        "clock 1e3",
        "pass\n",
        "pass\xC4\xE3",
        std::string("pass\0", 5),
        std::string(300, 'a'),
    };
    for (const std::string& text : refused) {
        SCOPED_TRACE(text);
        TGameControl c;
        // Preset to values that none of the refused texts spells out, so a parser that writes into
        // its result before it has finished checking is caught below.
        c.Kind = TControlKind::Agree;
        c.Millis = 77;
        std::string error;
        EXPECT_FALSE(ParseGameControl(text, c, error));
        // The check further down covers at most the last 43 characters, and its min stops the
        // start offset wrapping when the message is shorter. Its cast matters where char is
        // signed: 0xC4 would compare as negative and fail although it is no control byte.
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(TControlKind::Agree, c.Kind);
        EXPECT_EQ(77, c.Millis);
        // The line quotes the command, but never a byte that would disturb the chat window.
        for (const char ch : error.substr(error.size() - std::min<std::size_t>(error.size(), 43)))
            EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20) << static_cast<int>(ch);
    }
}

}  // namespace
