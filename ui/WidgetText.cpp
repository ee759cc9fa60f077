/*
 * Converts between the QStrings of the widgets and the byte strings used elsewhere, and handles
 * typed extensions and numbers. File names take one of two routes: the locale's own conversion
 * where it is exact, else a hand-made UTF-8 form in which stray bytes travel as lone low
 * surrogates. FromLocalName and LocalName must choose and apply these routes alike, or a name
 * would not come back as the same bytes.
 */
#include "ui/WidgetText.h"

#include "record/Errors.h"
#include "record/Gb18030.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>

QString Shown(std::string_view text)
{
    return QString::fromStdString(Gb18030::ToUtf8(text));
}

std::string ToGb18030(const QString& text)
{
    return Gb18030::FromUtf8(text.toStdString());
}

namespace {

// A kept byte is this base plus its value, so 0xE9 becomes U+DCE9. Bytes below 0x80 are plain
// ASCII and never need keeping.
constexpr char16_t KeptByteBase = 0xDC00;

bool IsKeptByte(QChar c)
{
    return c.unicode() >= KeptByteBase + 0x80 && c.unicode() <= KeptByteBase + 0xFF;
}

void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The length of the well-formed UTF-8 character at text[at] (no overlong forms, no surrogates,
// nothing past U+10FFFF), 0 when there is none.
std::size_t Utf8Length(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    // These bounds hold for the second byte alone. They narrow after some leads: E0 80 80 would be
    // overlong and fails the low bound 0xA0, while ED B2 80 would encode a surrogate and fails the
    // high bound 0x9F.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length is tested first, so a character cut off at the end of text is refused before its
    // missing bytes are read.
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
}

}  // namespace

std::string LocalName(const QString& name)
{
    // One kept unit sends the whole name through the UTF-8 branch, since FromLocalName built the
    // rest of such a name from UTF-8 and not from the locale.
    if (std::none_of(name.begin(), name.end(), IsKeptByte))
        return QFile::encodeName(name).toStdString();
    std::string bytes;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (IsKeptByte(c)) {
            bytes += static_cast<char>(c.unicode() - KeptByteBase);
        } else if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            AppendUtf8(bytes, QChar::surrogateToUcs4(c, name[i + 1]));
            // Skips the low half of the pair, which may itself lie in U+DC80..U+DCFF and would
            // otherwise be written again as a kept byte.
            ++i;
        } else {
            AppendUtf8(bytes, c.isSurrogate() ? char32_t(0xFFFD) : char32_t(c.unicode()));
        }
    }
    return bytes;
}

QString FromLocalName(std::string_view bytes)
{
    const QByteArray local(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const QString decoded = QFile::decodeName(local);
    // The locale's decoding counts as exact if encoding it again gives the same bytes. It must
    // also hold no unit that looks like a kept byte, because LocalName would then leave the locale
    // route.
    if (QFile::encodeName(decoded) == local && std::none_of(decoded.begin(), decoded.end(), IsKeptByte))
        return decoded;
    QString name;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead < 0x80) {
            name += QChar(lead);
            ++at;
            continue;
        }
        const std::size_t length = Utf8Length(bytes, at);
        if (length == 0) {
            name += QChar(static_cast<char16_t>(KeptByteBase + lead));
            // Moves on by one byte, so that a valid character directly after a stray byte is still
            // recognised.
            ++at;
            continue;
        }
        name += QString::fromUtf8(bytes.data() + at, static_cast<qsizetype>(length));
        at += length;
    }
    return name;
}

QString ShownName(const QString& name)
{
    QString shown = name;
    for (QChar& c : shown)
        if (IsKeptByte(c))
            c = QChar::ReplacementCharacter;
    return shown;
}

QString ExtensionOf(const QString& name)
{
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot before the last slash belongs to a folder: "a.b/c" has none. With neither character
    // both positions are -1, which also gives an empty result.
    return dot > slash ? name.mid(dot) : QString();
}

QString WithExtension(const QString& name, const QString& ext)
{
    // ext must include its dot. With ".sgf", "game.SGF" stays as it is and "game.v2" becomes
    // "game.v2.sgf".
    return ExtensionOf(name).compare(ext, Qt::CaseInsensitive) == 0 ? name : name + ext;
}

int WholeNumber(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    // A number too large for int fails the conversion too and is reported with this same message.
    if (!ok)
        throw EConvertError(QCoreApplication::translate("WidgetText", "'%1' 不是有效的整数").arg(text).toStdString());
    return value;
}
