/*
 * Turns the text a GTP engine answers with into move hints, score estimates and territory values,
 * and formats points and scores for display. Each parser splits its text into words first, then
 * reads them through the shared number, point and score helpers. Answers to single commands are
 * refused with nullopt when a word they depend on is malformed, while an analysis line is read
 * leniently and keeps what it can. Scores from the estimate parser count from black's side,
 * positive when black leads.
 */
#include "gtp/GtpAnalysis.h"

#include "gtp/GtpEngine.h"
#include "record/AsciiCase.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// The words of text, split at blanks and line ends.
std::vector<std::string_view> Words(std::string_view text)
{
    // The words are views into the caller's text, so that text must outlive them. Blank or empty
    // text gives an empty list.
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t\r\n", at);
        if (start == std::string_view::npos)
            break;
        std::size_t end = text.find_first_of(" \t\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        words.push_back(text.substr(start, end - start));
        at = end;
    }
    return words;
}

// The whole word must be a finite number: "3.5," is refused for its comma, and "inf" and "nan",
// which from_chars accepts, are refused too.
std::optional<double> Number(std::string_view word)
{
    // from_chars takes a minus sign but no leading plus.
    if (!word.empty() && word.front() == '+')
        word.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Only word is folded, so lowerCase must already be in lower case.
bool Same(std::string_view word, std::string_view lowerCase)
{
    if (word.size() != lowerCase.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (AsciiLower(word[i]) != lowerCase[i])
            return false;
    return true;
}

std::optional<TGtpPoint> Point(std::string_view word)
{
    // A default-built point stands for a pass.
    if (Same(word, "pass"))
        return TGtpPoint{};
    TGtpPoint point;
    if (!ParseGtpVertex(word, point.Column, point.Row))
        return std::nullopt;
    return point;
}

// A score as GTP writes it, black's lead: "B+3.5" 3.5, "W+2" -2, "0" 0.
std::optional<double> BlackLead(std::string_view word)
{
    if (word == "0" || Same(word, "jigo") || Same(word, "draw"))
        return 0.0;
    if (word.size() < 3 || word[1] != '+')
        return std::nullopt;
    // The letter alone gives the sign, so "B+-3" is refused, as is a result without a number such
    // as "B+R".
    const auto points = Number(word.substr(2));
    if (!points || *points < 0)
        return std::nullopt;
    switch (AsciiUpper(word[0])) {
    case 'B':
        return *points;
    case 'W':
        return -*points;
    default:
        return std::nullopt;
    }
}

}  // namespace

// Expects move and value in turn. One bad pair refuses the whole answer, but an empty answer gives
// an empty list rather than nullopt.
std::optional<std::vector<TMoveHint>> ParseTopMoves(std::string_view answer)
{
    const std::vector<std::string_view> words = Words(answer);
    if (words.size() % 2 != 0)
        return std::nullopt;
    std::vector<TMoveHint> hints;
    for (std::size_t i = 0; i < words.size(); i += 2) {
        const auto move = Point(words[i]);
        const auto value = Number(words[i + 1]);
        if (!move || !value)
            return std::nullopt;
        hints.push_back({*move, *value, std::nullopt, 0, {}});
    }
    return hints;
}

std::optional<TScoreEstimate> ParseScoreEstimate(std::string_view answer)
{
    const std::vector<std::string_view> words = Words(answer);
    if (words.empty())
        return std::nullopt;
    const auto lead = BlackLead(words[0]);
    if (!lead)
        return std::nullopt;
    // Without both bounds the range stays collapsed on the lead itself.
    TScoreEstimate estimate{*lead, *lead, *lead};
    // "(upper bound: -3.0, lower: -3.5)": white's best and worst score, so black's worst and best.
    std::optional<double> upper;
    std::optional<double> lower;
    // Stops one word early because each label needs a value after it.
    for (std::size_t i = 1; i + 1 < words.size(); ++i) {
        std::string_view value = words[i + 1];
        // The value carries its punctuation, "-3.0," or "-3.5)", which Number would refuse.
        while (!value.empty() && (value.back() == ',' || value.back() == ')'))
            value.remove_suffix(1);
        if (words[i] == "bound:")
            upper = Number(value);
        else if (words[i] == "lower:")
            lower = Number(value);
    }
    // Negating swaps the ends: "B+3.2" with upper -3.0 and lower -3.5 gives Low 3.0 and High 3.5.
    // The min and max keep the lead inside the range.
    if (upper && lower) {
        estimate.Low = std::min(*lead, -*upper);
        estimate.High = std::max(*lead, -*lower);
    }
    return estimate;
}

// Takes exactly 361 numbers, kept in the order the answer gives them.
std::optional<std::vector<double>> ParseTerritory(std::string_view answer)
{
    const std::vector<std::string_view> words = Words(answer);
    if (words.size() != 19 * 19)
        return std::nullopt;
    std::vector<double> map;
    map.reserve(words.size());
    for (std::string_view word : words) {
        const auto value = Number(word);
        if (!value)
            return std::nullopt;
        map.push_back(*value);
    }
    return map;
}

// Reads key and value pairs. "info" closes the previous hint, and "pv" takes points until a word
// that is none, which is then read as a key.
std::vector<TMoveHint> ParseAnalyzeLine(std::string_view line)
{
    const std::vector<std::string_view> words = Words(line);
    std::vector<TMoveHint> hints;
    TMoveHint hint;
    // The current "info" named a move we can place: only such a hint is kept.
    bool placed = false;
    bool inLine = false;
    auto close = [&] {
        if (placed)
            hints.push_back(std::move(hint));
        // Clears what the move left behind, so nothing carries over into the next hint.
        hint = {};
        placed = inLine = false;
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (word == "info") {
            close();
            continue;
        }
        if (inLine) {
            if (const auto point = Point(word)) {
                hint.Line.push_back(*point);
                continue;
            }
            inLine = false;
        }
        if (word == "pv") {
            inLine = true;
            continue;
        }
        if (i + 1 >= words.size())
            break;
        // The value is consumed even for an unknown key, which keeps the pairs in step.
        const std::string_view value = words[++i];
        if (word == "move") {
            const auto point = Point(value);
            placed = point.has_value();
            if (point)
                hint.Move = *point;
        } else if (word == "visits") {
            if (const auto visits = Number(value))
                hint.Visits = static_cast<int>(*visits);
        } else if (word == "winrate") {
            // lz-analyze gives ten-thousandths, kata-analyze a fraction.
            if (const auto rate = Number(value))
                hint.WinRate = value.find('.') == std::string_view::npos ? *rate / 10000 : *rate;
        } else if (word == "scoreLead") {
            if (const auto lead = Number(value))
                hint.Value = *lead;
        }
    }
    // No "info" follows the last hint, so it is closed here.
    close();
    return hints;
}

std::string GtpPointText(const TGtpPoint& point)
{
    return point.IsPass() ? "pass" : GtpVertex(point.Column, point.Row);
}

std::string SignedPoints(double points)
{
    char text[32];
    // Rounding first lets -0.04 become zero, which the test below prints as "+0.0" instead of
    // "-0.0".
    const double rounded = std::round(points * 10) / 10;
    std::snprintf(text, sizeof text, "%+.1f", rounded == 0 ? 0.0 : rounded);
    return text;
}
