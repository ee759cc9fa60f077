/*
 * Checks how a byte stream is cut into moves, chats, commands and controls when it arrives in
 * reads of at most 1024 bytes. A table gives the blocks of each case and the lines expected of
 * them; Frame feeds the blocks in order to one framer and turns its messages into such lines. What
 * a block of exactly 1024 bytes leaves unfinished is carried into the next block, while a shorter
 * block ends its message.
 */
#include "net/NetGo.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// As separate strings the heads can be followed by any text. A \x escape takes in all hex digits
// after it, so "\x07ab" would be one escape, whereas PL + "ab" gives the byte 7 and then two
// letters.
const std::string PL = "/PL\x07";
const std::string MS = "/MS\x07";
const std::string CM = "/CM\x07";
const std::string GC = "/GC\x07";

// The messages of a framer fed Blocks, one line each: "play X Y", "message TEXT", "command TEXT".
std::vector<std::string> Frame(const std::vector<std::string>& blocks)
{
    // One framer takes the whole list, so that a cut in one block can be completed by the next; a
    // new one for each call keeps the cases apart.
    TNetGoFramer framer;
    std::vector<std::string> out;
    for (const std::string& b : blocks) {
        for (const TNetGoMessage& m : framer.Feed(b)) {
            switch (m.Kind) {
            case TNetGoKind::Play:
                // Letters count from 'a' as 0, so the body "as" becomes "play 0 18".
                out.push_back("play " + std::to_string(m.X) + " " + std::to_string(m.Y));
                break;
            case TNetGoKind::Message:
                out.push_back("message " + m.Body);
                break;
            case TNetGoKind::Command:
                out.push_back("command " + m.Body);
                break;
            case TNetGoKind::Control:
                out.push_back("control " + m.Body);
                break;
            }
        }
    }
    return out;
}

using Lines = std::vector<std::string>;

TEST(NetGoFramer, SplitsAndDropsAsTheLinkRulesSay)
{
    // The 4 bytes of the head and 1020 letters make 1024. The other cut cases add up to the same:
    // the move cut after its first letter is 4 + 1015 + 4 + 1.
    const std::string cut = MS + std::string(1020, 'y');  // fills one 1024-byte read
    struct Case {
        const char* Name;
        std::vector<std::string> Blocks;
        Lines Expected;
    } cases[] = {
        {"one move", {PL + "as"}, {"play 0 18"}},
        {"empty chat", {MS}, {"message "}},
        {"GBK chat", {MS + "\xC4\xE3\xBA\xC3"}, {"message \xC4\xE3\xBA\xC3"}},
        {"move then chat in one read", {PL + "dp" + MS + "hi"}, {"play 3 15", "message hi"}},
        {"two moves in one read", {PL + "aa" + PL + "ss"}, {"play 0 0", "play 18 18"}},
        {"chat then command in one read", {MS + "hello" + CM + "Li"}, {"message hello", "command Li"}},
        {"controls among today's messages",
         {GC + "hello 1" + PL + "dd" + GC + "pass" + MS + "hi"},
         {"control hello 1", "play 3 3", "control pass", "message hi"}},
        {"control head cut at a full read",
         {MS + std::string(1018, 'k') + "/G",
          "C\x07"
          "resign"},
         {"message " + std::string(1018, 'k'), "control resign"}},
        {"lower-case head",
         {"/pl\x07"
          "ab"},
         {}},
        {"shorter than a head", {"/P"}, {}},
        {"no head", {"hello"}, {}},
        {"short move", {PL + "a"}, {}},
        {"short move, then a move", {PL + "a", PL + "bc"}, {"play 1 2"}},
        {"letters off the board", {PL + "at", PL + "`a", PL + "aA"}, {}},
        {"junk after a move is skipped", {PL + "ab" + "zz" + MS + "x"}, {"play 0 1", "message x"}},
        {"a non-head block after a short read", {MS + "a", "rest"}, {"message a"}},
        {"text cut at a full read continues",
         {cut, "zz" + PL + "cd"},
         {"message " + std::string(1020, 'y'), "message zz", "play 2 3"}},
        {"move cut at a full read is completed",
         {MS + std::string(1015, 'm') + PL + "a", "b"},
         {"message " + std::string(1015, 'm'), "play 0 1"}},
        {"head cut at a full read",
         {MS + std::string(1018, 'k') + "/C",
          "M\x07"
          "Wang"},
         {"message " + std::string(1018, 'k'), "command Wang"}},
        {"slash at the end of a cut text is text",
         {MS + std::string(1019, 'k') + "/", "x"},
         {"message " + std::string(1019, 'k'), "message /x"}},
        {"head cut after a move at a full read",
         {MS + std::string(1012, 'm') + PL + "ab" + "/P",
          "L\x07"
          "cd"},
         {"message " + std::string(1012, 'm'), "play 0 1", "play 2 3"}},
        {"head cut after junk at a full read",
         {std::string(1021, 'j') + "/CM",
          "\x07"
          "Li"},
         {"command Li"}},
        {"head alone at the end of a full read",
         {MS + std::string(1016, 'q') + CM, "name"},
         {"message " + std::string(1016, 'q'), "command name"}},
        {"held empty text, then a new message",
         {MS + std::string(1016, 'q') + CM, MS + "next"},
         {"message " + std::string(1016, 'q'), "command ", "message next"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A longer block could not come from one read, so a miscounted case stops the test here.
        for (const std::string& b : c.Blocks)
            ASSERT_LE(b.size(), TNetGoFramer::BlockSize);
        EXPECT_EQ(c.Expected, Frame(c.Blocks));
    }
}

// The full 1024-byte block leaves its text open. Without the Reset, "continued" would come out as
// one more message, as "zz" does in the table above.
TEST(NetGoFramer, ResetForgetsAnOpenText)
{
    TNetGoFramer framer;
    framer.Feed(MS + std::string(1020, 'y'));
    framer.Reset();
    EXPECT_TRUE(framer.Feed("continued").empty());
}

}  // namespace
