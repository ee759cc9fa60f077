#pragma once

#include <QString>

#include <string>
#include <string_view>

// The texts at the widget edge. Record, table and wire texts are GB18030 bytes and file names the
// user's 8-bit names; widgets show and take QStrings.

// GB18030 bytes as shown on the screen (bytes that are not GB18030 show visibly, never fail).
QString Shown(std::string_view text);

// What the user typed, as GB18030 bytes: every character kept, those GBK has in their GBK bytes.
std::string ToGb18030(const QString& text);

// A chosen file name as the 8-bit name the record, the board and the library open; the exact
// bytes for a name that came from FromLocalName.
std::string LocalName(const QString& name);

// A file name's bytes (from argv, a drop, the system) as a QString that LocalName turns back
// into the same bytes: as the locale decodes them where that is exact, else UTF-8 with each byte
// that is no part of a UTF-8 character kept as the lone surrogate U+DC80 + (byte - 0x80).
QString FromLocalName(std::string_view bytes);

// A file name as it is shown: the bytes FromLocalName kept show as replacement characters.
QString ShownName(const QString& name);

// The extension of name's last part (from its last '.'), empty when it has none.
QString ExtensionOf(const QString& name);

// name with ext appended unless its extension already is ext, compared without regard to case.
QString WithExtension(const QString& name, const QString& ext);

// A whole number as the user typed it; throws EConvertError "'abc' 不是有效的整数" naming the text.
int WholeNumber(const QString& text);
