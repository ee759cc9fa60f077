/*
 * Checks the bytes of a 24-bit BMP file made from a QImage, once field by field and once by
 * letting Qt read the file back. The small readers put little-endian numbers together byte by
 * byte, so the checks don't depend on the machine's byte order.
 */
#include "view/BmpImage.h"

#include <QColor>
#include <QImage>

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

std::uint32_t Le32(const std::string& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    // From the highest byte down: hex 36 00 00 00 gives 54. The cast keeps bytes from hex 80 up
    // from being sign-extended.
    for (int k = 3; k >= 0; --k)
        v = v << 8 | static_cast<std::uint8_t>(bytes[at + std::size_t(k)]);
    return v;
}

std::uint32_t Le16(const std::string& bytes, std::size_t at)
{
    return static_cast<std::uint8_t>(bytes[at]) | std::uint32_t(static_cast<std::uint8_t>(bytes[at + 1])) << 8;
}

}  // namespace

TEST(BmpImage, HeaderRowsFromTheBottomPaddedToFourBytes)
{
    // Three pixels a row give 9 bytes, padded to 12.
    QImage picture(3, 2, QImage::Format_RGB32);
    // All channel values differ, so swapped colours, columns or rows would show.
    picture.setPixel(0, 0, qRgb(1, 2, 3));
    picture.setPixel(1, 0, qRgb(4, 5, 6));
    picture.setPixel(2, 0, qRgb(7, 8, 9));
    picture.setPixel(0, 1, qRgb(10, 11, 12));
    picture.setPixel(1, 1, qRgb(13, 14, 15));
    picture.setPixel(2, 1, qRgb(16, 17, 18));
    const std::string bytes = BmpBytes(picture);

    ASSERT_EQ(54u + 2 * 12, bytes.size());
    EXPECT_EQ("BM", bytes.substr(0, 2));
    // 54 bytes of headers and 24 of pixels, 78 in all.
    EXPECT_EQ(bytes.size(), Le32(bytes, 2));
    EXPECT_EQ(0u, Le32(bytes, 6));
    EXPECT_EQ(54u, Le32(bytes, 10));
    EXPECT_EQ(40u, Le32(bytes, 14));
    EXPECT_EQ(3u, Le32(bytes, 18));
    EXPECT_EQ(2u, Le32(bytes, 22)) << "positive: bottom-up rows";
    EXPECT_EQ(1u, Le16(bytes, 26));
    EXPECT_EQ(24u, Le16(bytes, 28));
    EXPECT_EQ(0u, Le32(bytes, 30)) << "no compression";
    EXPECT_EQ(24u, Le32(bytes, 34));
    EXPECT_EQ(3780u, Le32(bytes, 38));
    EXPECT_EQ(3780u, Le32(bytes, 42));

    // Blue, green, red; the picture's last row first.
    const std::string pixels(
        "\x0C\x0B\x0A\x0F\x0E\x0D\x12\x11\x10\0\0\0"
        "\x03\x02\x01\x06\x05\x04\x09\x08\x07\0\0\0",
        24);
    // The explicit length 24 keeps the zeros, which would otherwise end the literal early. Its
    // first bytes 0C 0B 0A are the pixel (10, 11, 12) of the lower row.
    EXPECT_EQ(pixels, bytes.substr(54));
}

TEST(BmpImage, AnyFormatIsWrittenAndReadsBackAsThePicture)
{
    QImage picture(5, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            picture.setPixel(x, y, qRgba(40 * x, 80 * y, 200, 255));
    const std::string bytes = BmpBytes(picture);
    // Five pixels give 15 bytes a row, padded to 16, so 54 + 48 = 102.
    ASSERT_EQ(54u + 3 * 16, bytes.size());

    QImage read;
    ASSERT_TRUE(read.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()), "BMP"));
    // The reader may choose another format than the source had, so both are converted; alpha is
    // 255 throughout, so no colour is lost.
    EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), read.convertToFormat(QImage::Format_RGB32));
}
