/*
 * Runs the built tarvel-tool as separate processes that link over local TCP, and checks what each
 * side prints, refuses, records and returns as its exit code. TToolProcess starts a tool on three
 * pipes, sends it lines and gathers its output until an awaited text or a deadline comes. Nearly
 * every test starts a ring master on port 0, reads from its standard error which port it got, and
 * connects a second tool or a plain socket to it. Lines are sent once the earlier ones have
 * arrived, because the link and the game depend on their order. Closing a master's input ends it,
 * and its full output can then be compared.
 */
#include "tests/net/NetTestSupport.h"

#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

// POSIX leaves it to the program to declare this; it is passed to posix_spawn so that the tool
// runs in the environment of the test.
extern char** environ;

namespace {

// Milliseconds of the monotonic clock, which a change of the system time does not move, so
// deadlines made from it keep their length. 1 s and 500000000 ns give 1000 + 500 = 1500.
long long NowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

// tarvel-tool run with pipes on its standard input, output and error. A process that is still
// running when the test ends is killed.
class TToolProcess {
public:
    // Starts the tool with words as its arguments. When the pipes or the start fail, FPid stays or
    // becomes -1 and Started() says so; nothing is thrown.
    explicit TToolProcess(const std::vector<std::string>& words)
    {
        int in[2], out[2], err[2];
        // Close-on-exec keeps the ends out of this child and of tools started later. A second
        // process holding the write end of an input pipe would keep the tool from ever seeing its
        // end of input.
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The copies made by dup2 do not carry the close-on-exec flag, so descriptors 0, 1 and 2
        // stay open in the tool while the originals vanish.
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        std::vector<std::string> args{TARVEL_TOOL};
        args.insert(args.end(), words.begin(), words.end());
        // Points into the strings of args, which must therefore stay unchanged until the spawn is
        // done. By convention the first entry is the program itself, and a null pointer ends the
        // list.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // posix_spawn returns its error instead of setting errno, and FPid is not to be relied on
        // after a failure, so it is set back to -1.
        if (posix_spawn(&FPid, TARVEL_TOOL, &actions, nullptr, argv.data(), environ) != 0)
            FPid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        // Only the test's ends are kept; the tool's were closed just above. With a write end of
        // its output still open here, reading would never reach the end of the stream.
        FIn = in[1];
        FOut = out[0];
        FErr = err[0];
    }
    ~TToolProcess()
    {
        CloseInput();
        // Once Wait has collected the process its number may belong to another one, so it must not
        // be signalled. Otherwise it is killed and collected here, so that no zombie stays behind.
        if (FPid > 0 && !FExited) {
            ::kill(FPid, SIGKILL);
            ::waitpid(FPid, nullptr, 0);
        }
        // ReadSome sets a descriptor to -1 when it closes it, so a stream that has already ended
        // is not closed twice.
        for (int fd : {FOut, FErr})
            if (fd >= 0)
                ::close(fd);
    }
    // The object owns a process and three descriptors; a copy would kill and close them a second
    // time.
    TToolProcess(const TToolProcess&) = delete;
    TToolProcess& operator=(const TToolProcess&) = delete;

    bool Started() const { return FPid > 0; }
    // Grows through the whole run and is never cut. The waits search all of it, so a line printed
    // long ago is found at once; to wait for a second "linked", a test has to ask for
    // "closed\nlinked".
    std::string Out;  // standard output so far
    std::string Err;  // standard error so far

    // Writes the line and its newline in one call. The assertion leaves only this function when it
    // fails: the test is marked as failed but goes on in the caller.
    void Send(const std::string& line)
    {
        const std::string data = line + "\n";
        ASSERT_EQ(static_cast<ssize_t>(data.size()), ::write(FIn, data.data(), data.size()));
    }
    // The tool then reads an end of input. Calling it again does nothing, so the destructor can
    // call it whether or not the test did.
    void CloseInput()
    {
        if (FIn >= 0)
            ::close(FIn);
        FIn = -1;
    }

    // Reads output until Line is a whole line of standard output, or Text is part of standard
    // error; false after Ms milliseconds.
    bool WaitForLine(const std::string& line, int ms = 5000) { return WaitFor(Out, line + "\n", ms); }
    // Looks for part of a line, so no newline is added; a test that needs the end of the line puts
    // it into the text.
    bool WaitForError(const std::string& text, int ms = 5000) { return WaitFor(Err, text, ms); }
    // The port a ring master ("link serve --port 0") reports that it got; 0 when it says none.
    int ListeningPort(int ms = 5000)
    {
        const std::string head = "listening on port ";
        const long long end = NowMs() + ms;
        for (;;) {
            const std::size_t at = Err.find(head);
            // The newline must have come as well. The number may arrive in two reads, and "543" of
            // "54321" would otherwise be taken for the port.
            if (at != std::string::npos && Err.find('\n', at) != std::string::npos)
                return std::atoi(Err.c_str() + at + head.size());
            if (!ReadSome(static_cast<int>(end - NowMs())))
                return 0;
        }
    }

    // The exit code once the process has ended and its output is read; -1 after Ms milliseconds.
    int Wait(int ms = 5000)
    {
        const long long end = NowMs() + ms;
        // Both streams are read to their end before the process is waited for: a tool whose pipe
        // is full cannot exit.
        while (FOut >= 0 || FErr >= 0) {
            if (!ReadSome(static_cast<int>(end - NowMs())))
                return -1;
        }
        int status = 0;
        while (true) {
            // Asks without blocking, with a short pause between tries, so that a process that
            // closed its output but does not end cannot hold the test past the deadline.
            const pid_t r = ::waitpid(FPid, &status, WNOHANG);
            if (r == FPid)
                break;
            if (NowMs() >= end)
                return -1;
            ::usleep(2000);
        }
        // Tells the destructor that the process is already collected.
        FExited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    // stream is a reference to Out or Err, which ReadSome extends, so each turn of the loop
    // searches the new text too. The search comes before the first read, so text that is already
    // there needs no waiting.
    bool WaitFor(const std::string& stream, const std::string& text, int ms)
    {
        // The deadline is fixed once and each read gets what is left of it, so output that
        // trickles in does not stretch the wait.
        const long long end = NowMs() + ms;
        while (stream.find(text) == std::string::npos) {
            if (!ReadSome(static_cast<int>(end - NowMs())))
                return false;
        }
        return true;
    }

    // One wait for output; false when the time is up or nothing can come any more.
    bool ReadSome(int ms)
    {
        if (ms <= 0 || (FOut < 0 && FErr < 0))
            return false;
        // poll passes over entries with a negative descriptor, so a stream that has ended needs no
        // special case.
        pollfd fds[2] = {{FOut, POLLIN, 0}, {FErr, POLLIN, 0}};
        if (::poll(fds, 2, ms) <= 0)
            return false;
        int* const ends[2] = {&FOut, &FErr};
        std::string* const texts[2] = {&Out, &Err};
        // Both streams are emptied on each wait, whichever one the caller looks at; otherwise the
        // tool could block on the one nobody reads.
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            // A closed pipe also wakes poll. The read then gives 0, the stream is closed and
            // marked with -1, and once both are marked ReadSome reports that nothing can come any
            // more.
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                ::close(*ends[i]);
                *ends[i] = -1;
            }
        }
        return true;
    }

    // Above zero only after a successful start.
    pid_t FPid = -1;
    bool FExited = false;
    int FIn = -1;
    int FOut = -1;
    int FErr = -1;
};

// Sent and expected as the same bytes: chat and commands pass through both tools without
// conversion.
const std::string Hello = "\xC4\xE3\xBA\xC3";  // 你好 in GBK
const std::string Wang = "\xCD\xF5";           // 王 in GBK

TEST(ToolLink, TwoProcessesPlayChatAndSeeEachOthersClose)
{
    // Port 0 lets the system choose a free port, so the tests do not depend on a fixed one;
    // ListeningPort reads which one it was.
    TToolProcess master({"link", "serve", "--port", "0"});
    ASSERT_TRUE(master.Started());
    const std::string port = std::to_string(master.ListeningPort());
    ASSERT_NE("0", port) << master.Err;

    {
        TToolProcess rival({"link", "connect", "127.0.0.1", "--port", port});
        ASSERT_TRUE(rival.WaitForLine("linked")) << rival.Out << rival.Err;
        // Both sides must have reported the link before anything is sent, since a line typed while
        // no link stands is refused.
        ASSERT_TRUE(master.WaitForLine("linked")) << master.Out << master.Err;

        rival.Send("play 3 15");
        ASSERT_TRUE(master.WaitForLine("play 3 15")) << master.Out;
        master.Send("say " + Hello);
        ASSERT_TRUE(rival.WaitForLine("message " + Hello)) << rival.Out;
        rival.Send("cmd " + Wang);
        ASSERT_TRUE(master.WaitForLine("command " + Wang)) << master.Out;
        master.Send("play 0 18");
        ASSERT_TRUE(rival.WaitForLine("play 0 18")) << rival.Out;

        // The challenger leaves: it exits, and the ring master sees the close and listens on.
        rival.Send("close");
        EXPECT_EQ(0, rival.Wait());
        // The whole output: the side that closes the link does not print "closed" itself, only the
        // other side does.
        EXPECT_EQ("linked\nmessage " + Hello + "\nplay 0 18\n", rival.Out);
        ASSERT_TRUE(master.WaitForLine("closed")) << master.Out;
    }

    // A new challenger; the ring master's end of input closes the link and ends it.
    TToolProcess next({"link", "connect", "127.0.0.1", "--port", port});
    ASSERT_TRUE(next.WaitForLine("linked")) << next.Out << next.Err;
    // "linked" alone is already in the output from the first challenger. The two lines together
    // can only mean the new link.
    ASSERT_TRUE(master.WaitForLine("closed\nlinked")) << master.Out;
    master.CloseInput();
    EXPECT_EQ(0, master.Wait());
    // The first "closed" is that of the challenger who left. The master's own end of input adds
    // none.
    EXPECT_EQ("linked\nplay 3 15\ncommand " + Wang + "\nclosed\nlinked\n", master.Out);
    EXPECT_EQ(0, next.Wait()) << "a challenger whose ring master closed is done";
    EXPECT_EQ("linked\nclosed\n", next.Out);
}

TEST(ToolLink, APeerCannotPrintLinesOfItsChoosing)
{
    TToolProcess master({"link", "serve", "--port", "0"});
    const int port = master.ListeningPort();
    ASSERT_GT(port, 0) << master.Err;
    // A plain socket takes the place of the second tool, so that the test can send bytes which the
    // tool would not let a user type.
    const int peer = ConnectPlain(port);
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(master.WaitForLine("linked")) << master.Out;
    // Sent is a message as it goes over the wire, with /MS and the byte 7 before chat and /CM
    // before a command. The first holds line breaks followed by text that looks like the tool's
    // own "play" and "closed" lines; the second covers each kind of escape, while the GBK bytes
    // before them stay as they are.
    struct Case {
        std::string Sent;
        std::string Printed;
    } cases[] = {
        {"/MS\x07hi\nplay 99 -5\nclosed", "message hi\\nplay 99 -5\\nclosed"},
        {"/CM\x07" + Wang + "\r\t\\\x01\x7F\x1B[2J", "command " + Wang + "\\r\\t\\\\\\x01\\x7F\\x1B[2J"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteAll(peer, c.Sent));
        ASSERT_TRUE(master.WaitForLine(c.Printed)) << master.Out;
    }
    ::close(peer);
    ASSERT_TRUE(master.WaitForLine(cases[1].Printed + "\nclosed")) << master.Out;
    master.CloseInput();
    EXPECT_EQ(0, master.Wait());
    // Compared as a whole: two messages give two lines, and the only "closed" on a line of its own
    // is that of the real end of the link.
    EXPECT_EQ("linked\n" + cases[0].Printed + "\n" + cases[1].Printed + "\nclosed\n", master.Out);

    // The help text has to describe the same escapes that the cases above expect.
    TToolProcess help({"--help"});
    EXPECT_EQ(0, help.Wait());
    EXPECT_NE(std::string::npos, help.Out.find("control bytes escaped (\\n \\r \\t \\\\ \\xHH)")) << help.Out;
}

TEST(ToolLink, LinesThatSendAfterTheLinkHasGoneAreRefusedNotKept)
{
    TToolProcess master({"link", "serve", "--port", "0"});
    const std::string port = std::to_string(master.ListeningPort());
    ASSERT_NE("0", port) << master.Err;
    {
        TToolProcess rival({"link", "connect", "127.0.0.1", "--port", port});
        ASSERT_TRUE(master.WaitForLine("linked")) << master.Out << master.Err;
        rival.Send("close");
        EXPECT_EQ(0, rival.Wait());
        // The test goes on only when the master knows the link is gone, so the three lines below
        // are certain to be typed without one.
        ASSERT_TRUE(master.WaitForLine("closed")) << master.Out;
    }
    // Typed while no link stands: each is refused with one line, and nobody gets it later.
    master.Send("say " + Hello);
    master.Send("play 3 3");
    master.Send("cmd " + std::string(100, 'x'));
    // The tool takes its lines in order, so once the last refusal is there the two before it are
    // as well and can be checked without waiting. The long line is shown cut: "cmd " and 56
    // letters make 60 characters, then dots.
    ASSERT_TRUE(master.WaitForError("not sent, no link stands: cmd " + std::string(56, 'x') + "...\n")) << master.Err;
    EXPECT_NE(std::string::npos, master.Err.find("not sent, no link stands: say " + Hello + "\n")) << master.Err;
    EXPECT_NE(std::string::npos, master.Err.find("not sent, no link stands: play 3 3\n")) << master.Err;

    TToolProcess next({"link", "connect", "127.0.0.1", "--port", port});
    ASSERT_TRUE(next.WaitForLine("linked")) << next.Out << next.Err;
    ASSERT_TRUE(master.WaitForLine("closed\nlinked")) << master.Out;
    master.Send("say again");
    ASSERT_TRUE(next.WaitForLine("message again")) << next.Out;
    master.CloseInput();
    EXPECT_EQ(0, master.Wait());
    EXPECT_EQ(0, next.Wait());
    // The new challenger gets only what was typed after it linked; none of the three refused lines
    // was kept for it.
    EXPECT_EQ("linked\nmessage again\nclosed\n", next.Out);
}

TEST(ToolLink, FailuresArePrintedAsErrorsAndEndTheRun)
{
    // A socket of the test itself holds this port for the whole test, so the tool cannot listen on
    // it.
    const int busy = ListenPlain();
    ASSERT_GE(busy, 0);
    const int busyPort = BoundPort(busy);
    // Words is the command line, Out the complete standard output expected. The numbers in it are
    // the Winsock codes for a refused connection and an address in use, followed by the Chinese
    // text for the user.
    struct Case {
        const char* Name;
        std::vector<std::string> Words;
        std::string Out;
    } cases[] = {
        {"nothing listens",
         {"link", "connect", "127.0.0.1", "--port", std::to_string(FreePort())},
         "error 10061 连接被拒绝：对方的这个端口上没有擂主在等待挑战\n"},
        {"port in use", {"link", "serve", "--port", std::to_string(busyPort)}, "error 10048 端口已被另一个程序占用\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TToolProcess tool(c.Words);
        // The input is left open, so the tool has to end by itself after the error.
        EXPECT_EQ(1, tool.Wait());
        EXPECT_EQ(c.Out, tool.Out);
    }
    ::close(busy);
}

}  // namespace

namespace {

TEST(ToolLink, TwoToolsPlayAWholeGameWithGameControls)
{
    TToolProcess master({"link", "serve", "--port", "0"});
    const std::string port = std::to_string(master.ListeningPort());
    ASSERT_NE("0", port) << master.Err;
    TToolProcess rival({"link", "connect", "127.0.0.1", "--port", port});

    // Each step: who sends the line, and what the other side prints.
    struct Step {
        bool FromMaster;
        std::string Line;
        // A request is shown with a question mark ("undo" as "control undo?"), other controls as
        // they were typed; a move has no "control" before it.
        std::string Printed;
    } steps[] = {
        {false, "setup colour=white handicap=2 komi=0.5 time=600+30x3",
         "control setup colour=white handicap=2 komi=0.5 time=600+30x3"},
        {true, "setup yes", "control setup yes"},
        {false, "play 15 3", "play 15 3"},
        {false, "clock 598000", "control clock 598000"},
        {true, "play 3 3", "play 3 3"},
        {false, "undo", "control undo?"},
        {true, "undo yes", "control undo yes"},
        {false, "pass", "control pass"},
        {true, "pass", "control pass"},
        {false, "count", "control count?"},
        {true, "count yes", "control count yes"},
        {true, "dead 3,3", "control dead 3,3"},
        {false, "alive 3,3", "control alive 3,3"},
        {false, "dead 3,3", "control dead 3,3"},
        {false, "agree", "control agree"},
        {true, "agree", "control agree"},
    };
    // The expected output of each side, extended step by step with what the other side sends, for
    // the comparison of the full outputs at the end.
    std::string masterOut = "linked\n";
    std::string rivalOut = "linked\n";
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Line);
        TToolProcess& from = s.FromMaster ? master : rival;
        TToolProcess& to = s.FromMaster ? rival : master;
        from.Send(s.Line);
        (s.FromMaster ? rivalOut : masterOut) += s.Printed + "\n";
        // Waiting after every step keeps the lines from crossing: the answer to a request is typed
        // only after the request has arrived.
        ASSERT_TRUE(to.WaitForLine(s.Printed)) << to.Out << to.Err;
    }
    // A line that is no control and no other line is refused by the tool, not sent.
    rival.Send("undo maybe");
    ASSERT_TRUE(rival.WaitForError("unknown line 'undo maybe'")) << rival.Err;
    rival.Send("close");
    EXPECT_EQ(0, rival.Wait());
    ASSERT_TRUE(master.WaitForLine("closed")) << master.Out;
    master.CloseInput();
    EXPECT_EQ(0, master.Wait());
    // The refused "undo maybe" would show up here as an extra line if it had been sent.
    EXPECT_EQ(masterOut + "closed\n", master.Out);
    EXPECT_EQ(rivalOut, rival.Out);
}

TEST(ToolLink, AToolWithoutTheExtensionPlaysAsToday)
{
    // The older program is given a fifth of a second to say hello, not the three seconds of a user.
    TToolProcess master({"link", "serve", "--port", "0", "--hello-wait", "0.2"});
    const std::string port = std::to_string(master.ListeningPort());
    ASSERT_NE("0", port) << master.Err;
    TToolProcess old({"link", "connect", "127.0.0.1", "--port", port, "--no-extension"});
    ASSERT_TRUE(old.WaitForLine("linked")) << old.Out << old.Err;
    ASSERT_TRUE(master.WaitForLine("linked")) << master.Out;

    // The controls of the side with the extension wait for a hello that never comes, then are
    // refused; the side without it refuses them at once. Moves and chat pass as they always did.
    master.Send("pass");
    master.Send("play 3 3");
    // The move typed after "pass" does not depend on this refusal: it goes out in any case, as the
    // next check shows.
    ASSERT_TRUE(master.WaitForError("not sent, the rival's program does not take game controls: pass")) << master.Err;
    ASSERT_TRUE(old.WaitForLine("play 3 3")) << old.Out;
    old.Send("resign");
    ASSERT_TRUE(old.WaitForError("not sent, the rival's program does not take game controls: resign")) << old.Err;
    old.Send("say " + Hello);
    ASSERT_TRUE(master.WaitForLine("message " + Hello)) << master.Out;
    old.Send("close");
    EXPECT_EQ(0, old.Wait());
    EXPECT_EQ("linked\nplay 3 3\n", old.Out);
    ASSERT_TRUE(master.WaitForLine("closed")) << master.Out;
    master.CloseInput();
    EXPECT_EQ(0, master.Wait());
    // There is no "control resign" here, and no "control pass" in the other output, so neither
    // side let a control through.
    EXPECT_EQ("linked\nmessage " + Hello + "\nclosed\n", master.Out);
}

}  // namespace

namespace {

// The whole file as bytes. A file that cannot be opened gives an empty text; two missing records
// would thus be equal, and it is the search for properties after the comparison that notices them.
std::string FileText(const std::string& name)
{
    std::string text;
    if (FILE* f = std::fopen(name.c_str(), "rb")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

TEST(ToolLink, TwoRecordingToolsPlayTheNineBoardOfTheSetup)
{
    // mkdtemp writes the name it found over the six X's, so this has to be an array that can be
    // changed, not a constant string.
    char folder[] = "/tmp/tarvel-link-XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(folder));
    const std::string masterFile = std::string(folder) + "/master.sgf";
    const std::string rivalFile = std::string(folder) + "/rival.sgf";
    TToolProcess master({"link", "serve", "--port", "0", "--record", masterFile});
    const std::string port = std::to_string(master.ListeningPort());
    ASSERT_NE("0", port) << master.Err;
    TToolProcess rival({"link", "connect", "127.0.0.1", "--port", port, "--record", rivalFile});
    // The first part says whether the master sends the line. The rival asks for white and, with
    // two handicap stones, white moves first; so the master is black, and the rival's resignation
    // gives RE[B+R].
    const std::pair<bool, std::string> steps[] = {
        {false, "setup colour=white handicap=2 komi=0.5 time=none size=9"},
        {true, "setup yes"},
        {false, "play 4 4"},
        {true, "play 8 8"},
        {false, "resign"},
    };
    for (const auto& [fromMaster, line] : steps) {
        SCOPED_TRACE(line);
        TToolProcess& from = fromMaster ? master : rival;
        TToolProcess& to = fromMaster ? rival : master;
        from.Send(line);
        // Moves are printed as sent and the rest with "control " in front. That is enough here
        // because no step is a request that would be printed with a question mark.
        ASSERT_TRUE(to.WaitForLine(line.rfind("play", 0) == 0 ? line : "control " + line)) << to.Out << from.Err;
    }
    // The rival's program took the size: the point 8,8 is the far corner of the small board.
    rival.Send("close");
    EXPECT_EQ(0, rival.Wait());
    ASSERT_TRUE(master.WaitForLine("closed")) << master.Out;
    master.CloseInput();
    // Both tools have ended before the records are read, so nothing is still being written to
    // them.
    EXPECT_EQ(0, master.Wait());
    const std::string record = FileText(masterFile);
    EXPECT_EQ(record, FileText(rivalFile)) << "both records are the same";
    // SGF counts points in letters from a = 0, so the master's move 8 8 is written as ii.
    for (const char* property : {"SZ[9]", "HA[2]", "RE[B+R]", ";B[ii]"})
        EXPECT_NE(std::string::npos, record.find(property)) << property << " in " << record;
    // rmdir removes only an empty folder, so both records have to go first.
    std::remove(masterFile.c_str());
    std::remove(rivalFile.c_str());
    ::rmdir(folder);
}

TEST(ToolLink, ASetupOnAnotherBoardIsNotSentToARivalWithoutSizes)
{
    TToolProcess master({"link", "serve", "--port", "0"});
    const int port = master.ListeningPort();
    ASSERT_GT(port, 0) << master.Err;
    const int peer = ConnectPlain(port);
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(master.WaitForLine("linked")) << master.Out;
    // The greeting names the extension, its version and the board size as an extra ability: 3
    // letters, the byte 7 and 12 characters make the 16 bytes to read.
    EXPECT_EQ("/GC\x07hello 1 size", ReadWhenCome(peer, 16));
    // The rival's program has the game controls, but not the board size.
    ASSERT_TRUE(WriteAll(peer, "/GC\x07hello 1"));
    master.Send("setup colour=black handicap=0 komi=6.5 time=none size=13");
    ASSERT_TRUE(master.WaitForError(
        "not sent, the rival's program plays on 19 only: setup colour=black handicap=0 komi=6.5 time=none size=13"))
        << master.Err;
    // The standard size is allowed, but the "size=19" is left out on the wire, since this rival
    // did not say that it knows the word.
    master.Send("setup colour=black handicap=0 komi=6.5 time=none size=19");
    // These are the first bytes after the greeting, so the refused setup for 13 was not sent
    // either.
    EXPECT_EQ("/GC\x07setup colour=black handicap=0 komi=6.5 time=none",
              ReadWhenCome(peer, std::string("/GC\x07setup colour=black handicap=0 komi=6.5 time=none").size()));
    ::close(peer);
    ASSERT_TRUE(master.WaitForLine("closed")) << master.Out;
    master.CloseInput();
    EXPECT_EQ(0, master.Wait());
}

TEST(ToolLink, TwoRecordingToolsEndWithTheSameRecord)
{
    char folder[] = "/tmp/tarvel-link-XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(folder));
    const std::string masterFile = std::string(folder) + "/master.sgf";
    const std::string rivalFile = std::string(folder) + "/rival.sgf";
    TToolProcess master({"link", "serve", "--port", "0", "--record", masterFile});
    const std::string port = std::to_string(master.ListeningPort());
    ASSERT_NE("0", port) << master.Err;
    TToolProcess rival({"link", "connect", "127.0.0.1", "--port", port, "--record", rivalFile});

    struct Step {
        // Who types the line: true for the master, who is black here, false for the rival, who
        // asks for white in the setup.
        bool FromMaster;
        std::string Line;
        std::string Printed;  // what the other side prints
    } steps[] = {
        {true, "cmd Zhang", "command Zhang"},
        {false, "cmd Li", "command Li"},
        {false, "setup colour=white handicap=2 komi=0.5 time=600+30x3",
         "control setup colour=white handicap=2 komi=0.5 time=600+30x3"},
        {true, "setup yes", "control setup yes"},
        {false, "play 5 5", "play 5 5"},
        {true, "play 0 0", "play 0 0"},
        {false, "play 16 16", "play 16 16"},
        {true, "play 9 9", "play 9 9"},
        {false, "play 10 10", "play 10 10"},
        {true, "undo", "control undo?"},
        {false, "undo yes", "control undo yes"},
        {true, "pass", "control pass"},
        {false, "pass", "control pass"},
        {false, "count", "control count?"},
        {true, "count yes", "control count yes"},
        {false, "dead 0,0", "control dead 0,0"},
        {true, "agree", "control agree"},
        {false, "agree", "control agree"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Line);
        TToolProcess& from = s.FromMaster ? master : rival;
        TToolProcess& to = s.FromMaster ? rival : master;
        from.Send(s.Line);
        // Looks for the line anywhere in the output, because tools that record a game print clock
        // lines between the steps; the full outputs are therefore not compared in this test.
        ASSERT_TRUE(to.WaitForLine(s.Printed)) << to.Out << to.Err << from.Err;
    }
    // Each side told its time after each of its moves; a clock the user types is refused.
    EXPECT_NE(std::string::npos, master.Out.find("play 5 5\ncontrol clock 6")) << master.Out;
    // The text spans two lines, so the clock has to follow the move directly. No step types a
    // clock: the tool sent it by itself. Only the first digit of the time is compared.
    EXPECT_NE(std::string::npos, rival.Out.find("play 0 0\ncontrol clock 6")) << rival.Out;
    rival.Send("clock 1000");
    ASSERT_TRUE(rival.WaitForError("not sent, the game does not allow it now: clock 1000")) << rival.Err;
    // A move the game does not allow now is refused, not sent: the game is over.
    master.Send("play 3 3");
    // Both sides have agreed on the count by now, which ended the game.
    ASSERT_TRUE(master.WaitForError("not sent, the game does not allow it now: play 3 3")) << master.Err;
    rival.Send("close");
    EXPECT_EQ(0, rival.Wait());
    ASSERT_TRUE(master.WaitForLine("closed")) << master.Out;
    master.CloseInput();
    EXPECT_EQ(0, master.Wait());
    // The game's own lines are the terminal's UTF-8.
    for (TToolProcess* tool : {&master, &rival})
        EXPECT_NE(std::string::npos, tool->Err.find("note 对局结束：")) << tool->Err;

    const std::string record = FileText(masterFile);
    EXPECT_EQ(record, FileText(rivalFile)) << "both records are the same";
    // The "cmd" lines sent before the setup end up as the players' names, and TM holds only the
    // main time of "600+30x3". For AB and RE just the presence is checked, not the points or the
    // result.
    for (const char* property : {"HA[2]", "KM[0.5]", "TM[600]", "PB[Zhang]", "PW[Li]", "AB[", "RE["})
        EXPECT_NE(std::string::npos, record.find(property)) << property << " in " << record;
    std::remove(masterFile.c_str());
    std::remove(rivalFile.c_str());
    ::rmdir(folder);
}

}  // namespace
