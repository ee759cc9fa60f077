// The game link's receive framing, fed two ways from the same bytes.
//
// As raw reads: two bytes give the length of the next read (0..1024, so full reads occur), then
// that many bytes follow. Every delivered move must be a point of the board, and no byte that
// arrived is delivered twice.
//
// As a script of sends: each step sends a move, a chat message or a command (texts of up to
// 3000 bytes, so they are cut by full reads), or lets what was sent so far arrive, in reads of
// 1024 bytes and one shorter read. What the framer delivers must be what was sent, in order; a
// text may come in several pieces of its kind. The script ends with a move.
//
// Every game control delivered either way goes through the control parser: one it takes must be
// written back as a text that it reads again to the same text, and one it refuses must leave a
// line for the chat window.
#include "net/GameControl.h"
#include "net/NetGo.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

const char* const Heads[] = {"/PL\x07", "/MS\x07", "/CM\x07", "/GC\x07"};

void ParseControl(const std::string& text)
{
    TGameControl control;
    std::string error;
    if (!ParseGameControl(text, control, error)) {
        Check(!error.empty());
        return;
    }
    const std::string written = GameControlText(control);
    Check(written.size() <= LongestControl);
    TGameControl again;
    Check(ParseGameControl(written, again, error));
    Check(GameControlText(again) == written);
}

void FeedRawReads(const std::uint8_t* data, std::size_t size)
{
    TNetGoFramer framer;
    std::size_t at = 0;
    std::size_t fed = 0;
    std::size_t delivered = 0;
    while (at + 2 <= size) {
        std::size_t length = (data[at] | (data[at + 1] << 8)) % (TNetGoFramer::BlockSize + 1);
        at += 2;
        length = std::min(length, size - at);
        const std::string block(reinterpret_cast<const char*>(data + at), length);
        at += length;
        fed += length;
        for (const TNetGoMessage& m : framer.Feed(block)) {
            if (m.Kind == TNetGoKind::Play) {
                Check(m.X >= 0 && m.X <= 18 && m.Y >= 0 && m.Y <= 18);
                Check(m.Body.empty());
                delivered += 2;
            } else {
                delivered += m.Body.size();
                if (m.Kind == TNetGoKind::Control)
                    ParseControl(m.Body);
            }
        }
        Check(delivered <= fed);
    }
}

// Reads the script's bytes in order; zero once they run out.
struct TScript {
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t At = 0;
    bool More() const { return At < Size; }
    std::uint8_t Next() { return At < Size ? Data[At++] : 0; }
};

// A text as a peer might send it: any bytes, but no message head inside (a head inside a text
// starts a new message, as the link's framing says).
std::string Text(TScript& s)
{
    std::size_t length = (s.Next() | (s.Next() << 8)) % 3001;
    length = std::min(length, s.Size - s.At);
    std::string text(reinterpret_cast<const char*>(s.Data + s.At), length);
    s.At += length;
    for (std::size_t i = 0; i + 4 <= text.size(); ++i)
        for (const char* head : Heads)
            if (text.compare(i, 4, head, 4) == 0)
                text[i + 3] = '\x08';
    return text;
}

void RunScript(const std::uint8_t* data, std::size_t size)
{
    TScript s{data, size};
    TNetGoFramer framer;
    std::vector<TNetGoMessage> sent;
    std::vector<TNetGoMessage> received;
    std::string wire;
    auto arrive = [&] {
        for (std::size_t at = 0; at < wire.size(); at += TNetGoFramer::BlockSize)
            for (TNetGoMessage& m : framer.Feed(wire.substr(at, TNetGoFramer::BlockSize)))
                received.push_back(std::move(m));
        wire.clear();
    };
    while (s.More()) {
        const int op = s.Next() % 5;
        if (op == 4) {
            arrive();
            continue;
        }
        TNetGoMessage m;
        if (op == 0) {
            m.Kind = TNetGoKind::Play;
            m.X = s.Next() % 19;
            m.Y = s.Next() % 19;
            wire += Heads[0];
            wire += static_cast<char>('a' + m.X);
            wire += static_cast<char>('a' + m.Y);
        } else {
            static const TNetGoKind Texts[] = {TNetGoKind::Message, TNetGoKind::Command, TNetGoKind::Control};
            int kind = op - 1;
            // Two texts of one kind in a row would be indistinguishable from one text in pieces.
            if (!sent.empty() && sent.back().Kind == Texts[kind])
                kind = (kind + 1) % 3;
            m.Kind = Texts[kind];
            m.Body = Text(s);
            if (m.Kind == TNetGoKind::Control)
                ParseControl(m.Body);
            wire += Heads[kind + 1];
            wire += m.Body;
        }
        sent.push_back(std::move(m));
    }
    // A full read that ends in a head, or in what may be the start of one, is held until more
    // comes; a last move lets it go.
    wire +=
        "/PL\x07"
        "aa";
    sent.push_back({TNetGoKind::Play, {}, 0, 0});
    arrive();

    // Pieces of one text come one after another; join them.
    std::vector<TNetGoMessage> joined;
    for (TNetGoMessage& m : received) {
        if (m.Kind != TNetGoKind::Play && !joined.empty() && joined.back().Kind == m.Kind)
            joined.back().Body += m.Body;
        else
            joined.push_back(std::move(m));
    }
    Check(joined.size() == sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        Check(joined[i].Kind == sent[i].Kind);
        Check(joined[i].Body == sent[i].Body);
        Check(joined[i].X == sent[i].X && joined[i].Y == sent[i].Y);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FeedRawReads(data, size);
    RunScript(data, size);
    return 0;
}
