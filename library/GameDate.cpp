#include "library/GameDate.h"

#include <string_view>

namespace {

constexpr std::string_view Year = "\xC4\xEA";   // 年
constexpr std::string_view Month = "\xD4\xC2";  // 月
constexpr std::string_view Day = "\xC8\xD5";    // 日

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Reads one to maxDigits digits at text[at]; -1 when there is none.
int Number(std::string_view text, std::size_t& at, std::size_t maxDigits)
{
    int value = 0;
    std::size_t digits = 0;
    while (at < text.size() && IsDigit(text[at]) && digits < maxDigits) {
        value = value * 10 + (text[at] - '0');
        ++at;
        ++digits;
    }
    return digits == 0 ? -1 : value;
}

// Passes a separator after a number (one of the ASCII ones, or the given Chinese one); false when
// there is none.
bool Separator(std::string_view text, std::size_t& at, std::string_view chinese)
{
    if (text.substr(at, chinese.size()) == chinese) {
        at += chinese.size();
        return true;
    }
    if (at < text.size() && (text[at] == '-' || text[at] == '/' || text[at] == '.' || IsBlank(text[at]))) {
        ++at;
        return true;
    }
    return false;
}

}  // namespace

std::int32_t GameDateKey(std::string_view gbk)
{
    std::size_t at = 0;
    while (at < gbk.size() && IsBlank(gbk[at]))
        ++at;
    const std::size_t yearStart = at;
    const int year = Number(gbk, at, 4);
    if (year < 0 || at - yearStart != 4 || (at < gbk.size() && IsDigit(gbk[at])))
        return -1;
    int month = 0;
    int day = 0;
    std::size_t next = at;
    if (Separator(gbk, next, Year) && next < gbk.size() && IsDigit(gbk[next])) {
        month = Number(gbk, next, 2);
        if (month < 1 || month > 12 || (next < gbk.size() && IsDigit(gbk[next])))
            return -1;
        at = next;
        if (Separator(gbk, next, Month) && next < gbk.size() && IsDigit(gbk[next])) {
            day = Number(gbk, next, 2);
            if (day < 1 || day > 31 || (next < gbk.size() && IsDigit(gbk[next])))
                return -1;
            at = next;
            if (gbk.substr(at, Day.size()) == Day)
                at += Day.size();
        } else if (gbk.substr(at, Month.size()) == Month) {
            at += Month.size();
        }
    } else if (gbk.substr(at, Year.size()) == Year) {
        at += Year.size();
    }
    // What follows a reading must not continue it with digits ("2005-03-123").
    if (at < gbk.size() && IsDigit(gbk[at]))
        return -1;
    return year * 10000 + month * 100 + day;
}
