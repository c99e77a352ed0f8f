/*
 * Draws a fixed catalogue of small icons in memory and encodes each as a PNG, without reading an
 * image file. Each drawing function paints shapes on a fresh canvas, from back to front, and
 * returns the encoded bytes. The shapes all come down to one fill that asks an inside-test about
 * every pixel. The first request for the list runs all the drawing functions and numbers the
 * results; later requests get the same list.
 */
#include "server/icons.h"

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <functional>

namespace quorvik::local_service {

namespace {

constexpr int SIZE = 64;
// Annotations share this one type, so it does not tell them apart; members count up from 256, each
// with a type of its own.
constexpr int ANNOTATION = -1;
constexpr int MEMBER = 0x100;

// Has no alpha: Fill makes whatever it paints fully opaque.
struct Colour
{
    std::uint8_t r, g, b;
};

constexpr Colour SLATE{55, 71, 79};
constexpr Colour BLUE{30, 136, 229};
constexpr Colour AMBER{255, 179, 0};
constexpr Colour GREEN{67, 160, 71};
constexpr Colour RED{229, 57, 53};
constexpr Colour GREY{144, 164, 174};

/// A 64 x 64 RGBA canvas, transparent at first, painted with shapes given as inside-tests.
class Canvas
{
public:
    Canvas() : _pixels(SIZE * SIZE * 4, 0) {}

    // Tests the centre of each pixel, so a Rect from 8 to 40 takes the centres 8.5 to 39.5, 32
    // columns. A hit replaces the pixel without blending: edges are hard, and a later shape hides
    // an earlier one.
    void Fill(Colour colour, const std::function<bool(double x, double y)>& inside)
    {
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x)
                if (inside(x + 0.5, y + 0.5)) {
                    std::uint8_t* pixel = &_pixels[static_cast<std::size_t>((y * SIZE + x) * 4)];
                    pixel[0] = colour.r;
                    pixel[1] = colour.g;
                    pixel[2] = colour.b;
                    pixel[3] = 255;
                }
    }
    void Circle(Colour colour, double cx, double cy, double radius)
    {
        Fill(colour, [=](double x, double y) { return std::hypot(x - cx, y - cy) <= radius; });
    }
    // The radius is the outer edge and the width reaches inwards: 16 and 5 paint the distances 11
    // to 16.
    void Ring(Colour colour, double cx, double cy, double radius, double width)
    {
        Fill(colour, [=](double x, double y) {
            const double distance = std::hypot(x - cx, y - cy);
            return distance <= radius && distance >= radius - width;
        });
    }
    void Rect(Colour colour, double left, double top, double right, double bottom)
    {
        Fill(colour, [=](double x, double y) { return x >= left && x <= right && y >= top && y <= bottom; });
    }
    /// A triangle pointing up, its apex at (cx, top).
    void Triangle(Colour colour, double cx, double top, double halfWidth, double bottom)
    {
        Fill(colour, [=](double x, double y) {
            if (y < top || y > bottom)
                return false;
            // The half-width grows evenly from the apex: with top 6, bottom 58 and half-width 28,
            // the row at y = 32 reaches 14 to either side. Bottom must lie below top, as their
            // difference is the divisor.
            return std::abs(x - cx) <= halfWidth * (y - top) / (bottom - top);
        });
    }
    void Line(Colour colour, double x1, double y1, double x2, double y2, double width)
    {
        Fill(colour, [=](double x, double y) {
            const double dx = x2 - x1, dy = y2 - y1;
            // The nearest point of the segment, as a fraction of its length. The clamp keeps it
            // between the ends, which gives the line round caps reaching half its width beyond
            // them. The two ends must differ, or the divisor is zero.
            const double t = std::clamp(((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            return std::hypot(x - (x1 + t * dx), y - (y1 + t * dy)) <= width / 2;
        });
    }

    QByteArray Png() const
    {
        std::vector<std::uint8_t> rows;
        for (int y = 0; y < SIZE; ++y) {
            // PNG puts a filter byte before each row; 0 means the row is stored as it is. The rows
            // come to 64 * (1 + 256) = 16448 bytes.
            rows.push_back(0);
            rows.insert(rows.end(), _pixels.begin() + y * SIZE * 4, _pixels.begin() + (y + 1) * SIZE * 4);
        }
        // Goes in as the room available, the worst case for this input, and comes back as the
        // bytes written, to which the buffer is then cut.
        uLongf size = compressBound(static_cast<uLong>(rows.size()));
        std::vector<std::uint8_t> compressed(size);
        compress2(compressed.data(), &size, rows.data(), static_cast<uLong>(rows.size()), Z_BEST_COMPRESSION);
        compressed.resize(size);

        QByteArray png("\x89PNG\r\n\x1a\n", 8);
        QByteArray header;
        appendBigEndian(header, SIZE);
        appendBigEndian(header, SIZE);
        // 8 bits a sample, colour type 6 for RGB with alpha, then compression, filter and
        // interlace methods 0. The length is passed because the text holds zero bytes, at which a
        // plain append would stop.
        header.append("\x08\x06\x00\x00\x00", 5);
        appendChunk(png, "IHDR", header);
        appendChunk(
            png, "IDAT",
            QByteArray(reinterpret_cast<const char*>(compressed.data()), static_cast<qsizetype>(compressed.size())));
        appendChunk(png, "IEND", {});
        return png;
    }

private:
    static void appendBigEndian(QByteArray& out, std::uint32_t value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.append(static_cast<char>(value >> shift));
    }
    // The length counts the data alone, while the checksum covers the type and the data; the type
    // must have four characters.
    static void appendChunk(QByteArray& out, const char* type, const QByteArray& data)
    {
        appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
        const QByteArray typed = QByteArray(type, 4) + data;
        out.append(typed);
        appendBigEndian(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()),
                                                              static_cast<uInt>(typed.size()))));
    }

    // Rows from the top, four bytes a pixel in the order R, G, B, A: pixel (1, 2) starts at (2 *
    // 64 + 1) * 4 = 516.
    std::vector<std::uint8_t> _pixels;
};

QByteArray worker()
{
    Canvas canvas;
    canvas.Circle(BLUE, 32, 16, 10);
    // The body widens downwards, from 6 either side of the middle at y = 30 to 17.2 at y = 58.
    canvas.Fill(BLUE, [](double x, double y) { return y >= 30 && y <= 58 && std::abs(x - 32) <= 6 + (y - 30) * 0.4; });
    return canvas.Png();
}

QByteArray towTractor()
{
    Canvas canvas;
    canvas.Rect(AMBER, 8, 20, 40, 44);
    canvas.Rect(SLATE, 40, 30, 58, 44);
    canvas.Circle(SLATE, 18, 48, 7);
    canvas.Circle(SLATE, 48, 48, 7);
    return canvas.Png();
}

QByteArray guidedVehicle()
{
    Canvas canvas;
    canvas.Rect(GREEN, 8, 16, 56, 48);
    canvas.Triangle(Colour{255, 255, 255}, 32, 22, 12, 42);
    return canvas.Png();
}

QByteArray conveyor()
{
    Canvas canvas;
    canvas.Rect(GREY, 4, 24, 60, 40);
    // Five rollers, at 8, 20, 32, 44 and 56; the outer ones just touch the ends of the belt.
    for (int x = 8; x < 60; x += 12)
        canvas.Circle(SLATE, x, 32, 4);
    return canvas.Png();
}

QByteArray robot()
{
    Canvas canvas;
    canvas.Rect(SLATE, 12, 50, 36, 58);
    canvas.Line(AMBER, 24, 50, 24, 28, 6);
    // Starts where the upright ends, so that their round caps close the elbow.
    canvas.Line(AMBER, 24, 28, 48, 16, 6);
    canvas.Circle(RED, 50, 15, 5);
    return canvas.Png();
}

QByteArray kanbanCard()
{
    Canvas canvas;
    canvas.Rect(AMBER, 14, 8, 50, 56);
    canvas.Rect(Colour{255, 255, 255}, 20, 16, 44, 20);
    canvas.Rect(Colour{255, 255, 255}, 20, 26, 44, 30);
    canvas.Rect(Colour{255, 255, 255}, 20, 36, 36, 40);
    return canvas.Png();
}

QByteArray inspector()
{
    Canvas canvas;
    canvas.Ring(SLATE, 26, 26, 16, 5);
    // Starts about 15.6 from the ring's centre, within its band, so the handle joins it without a
    // gap.
    canvas.Line(SLATE, 37, 37, 56, 56, 7);
    return canvas.Png();
}

QByteArray warning()
{
    Canvas canvas;
    canvas.Triangle(AMBER, 32, 6, 28, 58);
    canvas.Rect(SLATE, 29, 22, 35, 42);
    canvas.Rect(SLATE, 29, 47, 35, 53);
    return canvas.Png();
}

QByteArray note()
{
    Canvas canvas;
    canvas.Rect(Colour{255, 241, 118}, 10, 8, 54, 56);
    for (int y = 18; y <= 42; y += 8)
        canvas.Line(SLATE, 16, y, 48, y, 2);
    return canvas.Png();
}

QByteArray arrow()
{
    Canvas canvas;
    canvas.Line(BLUE, 8, 32, 40, 32, 10);
    // The head narrows from 18 either side at x = 38 to a point at x = 58, and is wide enough to
    // cover the shaft's round cap, which ends at x = 45.
    canvas.Fill(BLUE, [](double x, double y) { return x >= 38 && x <= 58 && std::abs(y - 32) <= (58 - x) * 0.9; });
    return canvas.Png();
}

QByteArray stop()
{
    Canvas canvas;
    canvas.Circle(RED, 32, 32, 26);
    canvas.Rect(Colour{255, 255, 255}, 14, 28, 50, 36);
    return canvas.Png();
}

} // namespace

const std::vector<Icon>& Icons()
{
    // Built on the first call and once only, also when threads call together; the reference stays
    // valid until the program ends.
    static const std::vector<Icon> icons = [] {
        std::vector<Icon> list{
            {0, MEMBER + 0, "Worker", "A person on the floor", worker()},
            {0, MEMBER + 1, "TowTractor", "A tow tractor with its train", towTractor()},
            {0, MEMBER + 2, "AGV", "An automated guided vehicle", guidedVehicle()},
            {0, MEMBER + 3, "Conveyor", "A belt conveyor", conveyor()},
            {0, MEMBER + 4, "Robot", "A robot arm", robot()},
            {0, MEMBER + 5, "Kanban", "A kanban card", kanbanCard()},
            {0, MEMBER + 6, "Inspector", "An inspection post", inspector()},
            {0, ANNOTATION, "Warning", "A caution sign", warning()},
            {0, ANNOTATION, "Note", "A note", note()},
            {0, ANNOTATION, "Arrow", "A direction", arrow()},
            {0, ANNOTATION, "Stop", "A stop sign", stop()},
        };
        // Ids follow the position, from 1 for Worker to 11 for Stop: an icon put in the middle
        // renumbers those after it, one added at the end leaves them alone.
        for (std::size_t index = 0; index < list.size(); ++index)
            list[index].Id = static_cast<int>(index) + 1;
        return list;
    }();
    return icons;
}

} // namespace quorvik::local_service
