#pragma once

#include <cstdint>
#include <string>

// The game-control extension of the link: short ASCII commands after the head "/GC" and the
// byte 07, which an older peer ignores as a head it does not know. Each side says "hello 1" when
// the link is made; the commands below are used only once both sides have.

// What a control command asks or tells.
enum class TControlKind : std::uint8_t {
    Hello,     // hello VERSION [FEATURE ...]
    Pass,      // pass
    Resign,    // resign
    UndoAsk,   // undo?
    UndoYes,   // undo yes
    UndoNo,    // undo no
    CountAsk,  // count?
    CountYes,  // count yes
    CountNo,   // count no
    Dead,      // dead C,R
    Alive,     // alive C,R
    Agree,     // agree
    Setup,     // setup colour=black|white handicap=N komi=K time=none|MAIN+BYOYOMIxN [size=N]
    SetupYes,  // setup yes
    SetupNo,   // setup no
    Clock,     // clock MS
};

// A game's time setting: main time and byo-yomi, in seconds; no clock when MainSeconds and
// Periods are both 0.
struct TTimeSetting {
    int MainSeconds = 0;
    int ByoYomiSeconds = 0;
    int Periods = 0;

    bool Timed() const { return MainSeconds > 0 || Periods > 0; }
    friend bool operator==(const TTimeSetting&, const TTimeSetting&) = default;
};

// The setup a challenger proposes before the first move.
struct TGameSetup {
    // The proposer's colour: 1 black, 2 white.
    int ProposerColour = 2;
    // 0, or 2 to 9 stones for black.
    int Handicap = 0;
    // White's komi in half points (13 for 6.5), so that it compares exactly.
    int KomiHalves = 13;
    TTimeSetting Time;
    // The board's side, 5 to 19; a setup that names no size is played on 19.
    int BoardSize = 19;

    friend bool operator==(const TGameSetup&, const TGameSetup&) = default;
};

// The hello's feature word of a side that takes a setup's size=N; a peer that does not list it
// refuses the field as malformed, so it is sent a setup on 19 with no size.
inline constexpr const char* BoardSizeFeature = "size";

// Whether features (a hello's words after the version) lists the word.
bool HasFeature(const std::string& features, const std::string& word);

// One control command as plain data; only the fields of its kind mean anything.
struct TGameControl {
    TControlKind Kind = TControlKind::Pass;
    int Version = 0;       // Hello
    std::string Features;  // Hello: the words after the version, as sent
    int Column = 0;        // Dead, Alive: a point of the chain, 0..18, as a move's
    int Row = 0;
    TGameSetup Setup;         // Setup
    std::int64_t Millis = 0;  // Clock: the mover's time left
};

// The longest command either side sends or takes.
constexpr std::size_t LongestControl = 200;

// Reads text as a control command into control; false, with a line for the chat window in
// error (GB18030) and control unchanged, when it is not one.
bool ParseGameControl(const std::string& text, TGameControl& control, std::string& error);

// The text of control as it travels, which ParseGameControl reads back to the same command; a
// setup on 19 names no size, so that it reads as it did before boards had sizes.
std::string GameControlText(const TGameControl& control);

// Komi in half points as the record writes it: "6.5", "0", "-3.5".
std::string KomiText(int komiHalves);
