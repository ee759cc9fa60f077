/*
 * Translates game-control commands between their one-line ASCII text and TGameControl.
 * ParseGameControl has Parse split the text into words and check each against its range, and hands
 * over a result only when the whole command is valid. GameControlText is the way back, so a change
 * to the form of a command has to be made in both. Refused text goes through Shown before it
 * enters the error line.
 */
#include "net/GameControl.h"

#include "record/FixedHandicap.h"
#include "record/Gb18030.h"

#include <QCoreApplication>

#include <charconv>
#include <vector>

namespace {

// Splits at each single space. Two spaces in a row give an empty word between them, which no
// command accepts, while a space at the very end adds no word.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find(' ', at);
        words.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return words;
}

// A whole decimal number of at most digits digits, without sign, within 0..most.
bool Number(std::string_view text, std::int64_t most, std::int64_t& value)
{
    // Ten digits always fit the 64-bit value, so the range test below sees the true number.
    if (text.empty() || text.size() > 10 || text[0] == '+' || text[0] == '-')
        return false;
    // The whole text must be used up, so "12x" is refused. A number above most is refused too, but
    // value has been written by then.
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && value <= most;
}

// Leaves value alone on failure; the cast cannot lose anything, since v is within 0..most.
bool Int(std::string_view text, int most, int& value)
{
    std::int64_t v = 0;
    if (!Number(text, most, v))
        return false;
    value = static_cast<int>(v);
    return true;
}

// "C,R" with both 0..18.
bool Point(const std::string& text, int& column, int& row)
{
    // "3,15" gives column 3 and row 15. With a second comma the row part is no number and fails.
    // Column may already be set when the row is refused.
    const std::size_t comma = text.find(',');
    return comma != std::string::npos && Int(std::string_view(text).substr(0, comma), 18, column)
           && Int(std::string_view(text).substr(comma + 1), 18, row);
}

// Komi as "6.5", "0", "-3.5", "7": whole or half points, at most 150 either way.
bool Komi(std::string_view text, int& halves)
{
    // The sign is taken off first because Number refuses one. "-3.5" leaves "3.5", then half = 1
    // and whole = 3, so halves becomes -(3 * 2 + 1) = -7.
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        text.remove_prefix(1);
    int half = 0;
    if (text.size() >= 2 && text.substr(text.size() - 2) == ".5") {
        half = 1;
        text.remove_suffix(2);
    } else if (text.size() >= 2 && text.substr(text.size() - 2) == ".0") {
        text.remove_suffix(2);
    }
    int whole = 0;
    // Other fractions such as "6.25" fail here, as does a bare ".5", whose whole part is empty.
    if (!Int(text, 150, whole))
        return false;
    halves = (whole * 2 + half) * (negative ? -1 : 1);
    return true;
}

// "none", or MAIN+BYOYOMIxN in seconds (at most ten hours, a minute a period, 99 periods).
bool Time(const std::string& text, TTimeSetting& time)
{
    if (text == "none") {
        time = {};
        return true;
    }
    const std::size_t plus = text.find('+');
    // The x is looked for after the plus: "600+30x3" has them at 3 and 6, which gives 600 seconds,
    // then 3 periods of 30.
    const std::size_t x = text.find('x', plus == std::string::npos ? 0 : plus);
    if (plus == std::string::npos || x == std::string::npos)
        return false;
    const std::string_view t(text);
    TTimeSetting read;
    if (!Int(t.substr(0, plus), 36000, read.MainSeconds)
        || !Int(t.substr(plus + 1, x - plus - 1), 3600, read.ByoYomiSeconds) || !Int(t.substr(x + 1), 99, read.Periods))
        return false;
    // Periods of no length, or length without periods, would be no byo-yomi at all.
    if ((read.Periods == 0) != (read.ByoYomiSeconds == 0) || !read.Timed())
        return false;
    // Written only after all checks. "1800+0x0" passes as main time alone, but "0+0x0" does not,
    // so an untimed game has to be written as "none".
    time = read;
    return true;
}

// Takes the fields in any order and fills setup only when all of them are valid.
bool Setup(const std::vector<std::string>& words, TGameSetup& setup)
{
    // The verb and four required fields, plus the optional size.
    if (words.size() != 5 && words.size() != 6)
        return false;
    TGameSetup read;
    // One bit for each field already met, to catch repeated and absent ones.
    unsigned seen = 0;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        const std::size_t eq = w.find('=');
        if (eq == std::string::npos)
            return false;
        const std::string key = w.substr(0, eq);
        const std::string value = w.substr(eq + 1);
        unsigned bit = 0;
        bool ok = false;
        if (key == "colour") {
            bit = 1;
            ok = value == "black" || value == "white";
            // Any other word also ends up as 2 here, but ok is then false and read is discarded.
            read.ProposerColour = value == "black" ? 1 : 2;
        } else if (key == "handicap") {
            bit = 2;
            ok = Int(value, 9, read.Handicap) && read.Handicap != 1;
        } else if (key == "komi") {
            bit = 4;
            ok = Komi(value, read.KomiHalves);
        } else if (key == "time") {
            bit = 8;
            ok = Time(value, read.Time);
        } else if (key == "size") {
            bit = 16;
            ok = Int(value, 19, read.BoardSize) && read.BoardSize >= 5;
        }
        // An unknown key leaves ok false, so it is refused like a bad value.
        if (!ok || (seen & bit) != 0)
            return false;
        seen |= bit;
    }
    // Colour, handicap, komi and time make 1 + 2 + 4 + 8 = 15. Size, bit 16, may be absent and
    // then keeps its default of 19.
    if ((seen & 15) != 15)
        return false;
    // A handicap the board has no places for could not be set out alike on both sides.
    if (read.Handicap > 0
        && FixedHandicapPoints(read.Handicap, read.BoardSize).size() != static_cast<std::size_t>(read.Handicap))
        return false;
    setup = read;
    return true;
}

// The command as the chat window may show it: printable ASCII only, and not too long.
std::string Shown(const std::string& text)
{
    // Works byte by byte, so a character of two bytes outside ASCII shows as two question marks.
    std::string out;
    for (const char c : text.substr(0, 40))
        out += c >= ' ' && c <= '~' ? c : '?';
    return text.size() > 40 ? out + "..." : out;
}

// May leave c partly filled when it returns false, so the caller passes a scratch object.
bool Parse(const std::string& text, TGameControl& c)
{
    if (text.empty() || text.size() > LongestControl)
        return false;
    for (const char ch : text)
        if (ch < ' ' || ch > '~')
            return false;
    const std::vector<std::string> w = Words(text);
    // The text is not empty, so there is at least one word.
    const std::string& verb = w[0];
    if (verb == "hello") {
        if (w.size() < 2 || !Int(w[1], 1000000, c.Version) || c.Version < 1)
            return false;
        // "hello " takes six characters, so the search starts at the version. In "hello 1 size" it
        // finds the space at 7 and Features becomes "size"; unknown words are kept as sent.
        const std::size_t rest = text.find(' ', 6);
        c.Kind = TControlKind::Hello;
        c.Features = rest == std::string::npos ? std::string() : text.substr(rest + 1);
        return true;
    }
    struct Word {
        const char* Text;
        TControlKind Kind;
    };
    static const Word Single[] = {
        {"pass", TControlKind::Pass},          {"resign", TControlKind::Resign},    {"undo?", TControlKind::UndoAsk},
        {"undo yes", TControlKind::UndoYes},   {"undo no", TControlKind::UndoNo},   {"count?", TControlKind::CountAsk},
        {"count yes", TControlKind::CountYes}, {"count no", TControlKind::CountNo}, {"agree", TControlKind::Agree},
        {"setup yes", TControlKind::SetupYes}, {"setup no", TControlKind::SetupNo},
    };
    for (const Word& s : Single) {
        // The whole text is compared, so "pass now" or a trailing space does not match.
        if (text == s.Text) {
            c.Kind = s.Kind;
            return true;
        }
    }
    if ((verb == "dead" || verb == "alive") && w.size() == 2 && Point(w[1], c.Column, c.Row)) {
        c.Kind = verb == "dead" ? TControlKind::Dead : TControlKind::Alive;
        return true;
    }
    if (verb == "setup" && Setup(w, c.Setup)) {
        c.Kind = TControlKind::Setup;
        return true;
    }
    // A day and a little more, in milliseconds.
    if (verb == "clock" && w.size() == 2 && Number(w[1], 100000000, c.Millis)) {
        c.Kind = TControlKind::Clock;
        return true;
    }
    return false;
}

}  // namespace

// Compares whole words with case, so "sizes" does not count as "size".
bool HasFeature(const std::string& features, const std::string& word)
{
    for (const std::string& w : Words(features))
        if (w == word)
            return true;
    return false;
}

bool ParseGameControl(const std::string& text, TGameControl& control, std::string& error)
{
    // Parsing into a local object keeps control unchanged when a command fails halfway.
    TGameControl read;
    if (!Parse(text, read)) {
        error = Gb18030::FromUtf8(QCoreApplication::translate("TGameControl", "对方发来无法识别的对局指令，已忽略：%1")
                                      .arg(QString::fromStdString(Gb18030::ToUtf8(Shown(text))))
                                      .toStdString());
        return false;
    }
    control = read;
    return true;
}

std::string KomiText(int komiHalves)
{
    const int magnitude = komiHalves < 0 ? -komiHalves : komiHalves;
    // The sign comes from komiHalves, not from the whole part: -1 has whole part 0 and would lose
    // it, but gives "-0.5" this way.
    std::string text = (komiHalves < 0 ? "-" : "") + std::to_string(magnitude / 2);
    return magnitude % 2 != 0 ? text + ".5" : text;
}

// Does not check ranges: a value Parse would refuse is written out as it stands.
std::string GameControlText(const TGameControl& c)
{
    switch (c.Kind) {
    case TControlKind::Hello:
        return "hello " + std::to_string(c.Version) + (c.Features.empty() ? "" : " " + c.Features);
    case TControlKind::Pass:
        return "pass";
    case TControlKind::Resign:
        return "resign";
    case TControlKind::UndoAsk:
        return "undo?";
    case TControlKind::UndoYes:
        return "undo yes";
    case TControlKind::UndoNo:
        return "undo no";
    case TControlKind::CountAsk:
        return "count?";
    case TControlKind::CountYes:
        return "count yes";
    case TControlKind::CountNo:
        return "count no";
    case TControlKind::Dead:
    case TControlKind::Alive:
        return std::string(c.Kind == TControlKind::Dead ? "dead " : "alive ") + std::to_string(c.Column) + ","
               + std::to_string(c.Row);
    case TControlKind::Agree:
        return "agree";
    case TControlKind::Setup: {
        // Komi 13 with 600 seconds and 3 periods of 30 gives "komi=6.5 time=600+30x3".
        const TTimeSetting& t = c.Setup.Time;
        return std::string("setup colour=") + (c.Setup.ProposerColour == 1 ? "black" : "white")
               + " handicap=" + std::to_string(c.Setup.Handicap) + " komi=" + KomiText(c.Setup.KomiHalves) + " time="
               + (t.Timed() ? std::to_string(t.MainSeconds) + "+" + std::to_string(t.ByoYomiSeconds) + "x"
                                  + std::to_string(t.Periods)
                            : std::string("none"))
               + (c.Setup.BoardSize != 19 ? " size=" + std::to_string(c.Setup.BoardSize) : std::string());
    }
    case TControlKind::SetupYes:
        return "setup yes";
    case TControlKind::SetupNo:
        return "setup no";
    case TControlKind::Clock:
        return "clock " + std::to_string(c.Millis);
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}
