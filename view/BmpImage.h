#pragma once

#include <QImage>

#include <string>

// The picture as the bytes of a 24-bit Windows BMP file: rows from the bottom up, each padded to
// four bytes, 96 dots per inch. Any format is taken; alpha is dropped.
std::string BmpBytes(const QImage& picture);
