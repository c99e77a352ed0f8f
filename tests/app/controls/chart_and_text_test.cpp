/*
 * Checks the stacked column chart and the outlined text, from their plain calculations up to
 * rendered pixels. The chart tests first stack numbers and hit-test the pieces without a widget,
 * then show a real chart and send it mouse events at positions computed from its axes. The text
 * tests paint into images and inspect the colours, or compare a partly exposed block with the same
 * line painted in one go. Grey backgrounds keep untouched pixels apart from both the fill and the
 * outline.
 */
#include "app/controls/column_chart.h"
#include "app/controls/outline_text_block.h"
#include "support/widgets/widget_fixture.h"

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <qcustomplot.h>

namespace quorvik::app {
namespace {

TEST(ColumnChart, StacksSeriesInOrderAndHitsTheirPieces)
{
    const std::vector<ColumnSeries> series{{QStringLiteral("A"), Qt::red, {2, 0, 1}},
                                           {QStringLiteral("B"), Qt::blue, {3, 4}}};
    const auto segments = StackColumns(series, 3);
    // Each piece reads category, series, lower and upper value, sorted by category and then by
    // series. B starts on top of A, so its 3 covers 2 to 5. A zero gives no piece, and neither
    // does the third value that B lacks.
    const std::vector<ColumnSegment> expected{{0, 0, 0, 2}, {0, 1, 2, 5}, {1, 1, 0, 4}, {2, 0, 0, 1}};
    EXPECT_EQ(segments, expected);
    // A width of 0.6 makes column 0 reach from -0.3 to 0.3, so 0.2 hits and 0.4 misses. Column 1
    // ends at 4, below the 4.5 tried last.
    EXPECT_EQ(HitColumn(segments, 0.2, 3, 0.6), (ColumnSegment{0, 1, 2, 5}));
    EXPECT_FALSE(HitColumn(segments, 0.4, 3, 0.6)) << "between the columns";
    EXPECT_FALSE(HitColumn(segments, 1, 4.5, 0.6)) << "above the column";
}

class ChartTest : public testing::WidgetFixture
{
};

TEST_F(ChartTest, HoveringAPieceTellsWhichOne)
{
    auto* chart = Show(new StackedColumnChart(), QSize(400, 300));
    chart->SetData({QStringLiteral("Mon"), QStringLiteral("Tue")},
                   {{QStringLiteral("Bolt"), QColor(0x46, 0x82, 0xB4), {2, 1}},
                    {QStringLiteral("Nut"), QColor(0xD2, 0x69, 0x1E), {3, 4}}});
    // Replotting first brings the layout and axis ranges up to date; coordToPixel depends on them,
    // and the mouse positions come from it.
    chart->Plot()->replot();
    // Over the first category Bolt covers 0 to 2 and Nut 2 to 5, so the value 4 falls inside Nut,
    // which is series 1.
    const QPoint onNut(chart->Plot()->xAxis->coordToPixel(0), chart->Plot()->yAxis->coordToPixel(4));
    Hover(chart->Plot(), onNut);
    ASSERT_TRUE(chart->Hovered());
    EXPECT_EQ(chart->Hovered()->series, 1);
    EXPECT_EQ(chart->Hovered()->category, 0);
    QSignalSpy clicked(chart, &StackedColumnChart::SegmentClicked);
    Click(chart->Plot(), onNut);
    EXPECT_EQ(clicked.count(), 1);
    SavePicture(chart, QStringLiteral("stacked_column_chart"));
}

TEST(OutlineTextBlock, DrawsTheFillOverTheOutline)
{
    OutlineTextBlock block;
    EXPECT_TRUE(block.boundingRect().isEmpty());
    block.SetText(QStringLiteral("Press 1"));
    EXPECT_EQ(block.Foreground(), QStringLiteral("Black"));
    EXPECT_EQ(block.BorderColor(), QStringLiteral("White"));
    EXPECT_EQ(block.FontSize(), 12);
    const QRectF small = block.boundingRect();
    block.SetFontSize(24);
    EXPECT_GT(block.boundingRect().height(), small.height());

    EXPECT_EQ(ColorFromText(QStringLiteral("White")), QColor(Qt::white));
    // The text puts alpha first, while QColor's constructor takes it last: 0x80 becomes the
    // closing 128.
    EXPECT_EQ(ColorFromText(QStringLiteral("#80FF0000")), QColor(255, 0, 0, 128));

    QImage image(block.boundingRect().size().toSize() + QSize(4, 4), QImage::Format_ARGB32);
    image.fill(QColor(0x80, 0x80, 0x80));
    QPainter painter(&image);
    // Moves the top left of the bounds to the image's origin, so that an outline reaching beyond
    // the text's own origin is still inside the picture.
    painter.translate(-block.boundingRect().topLeft());
    block.SetBorderColor(QStringLiteral("Yellow"));
    // No style option is passed here, so paint has to cope without an exposed rectangle; the
    // helper below passes one.
    block.paint(&painter, nullptr, nullptr);
    painter.end();
    bool black = false;
    bool yellow = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The limits leave room for blended edge pixels. Both colours must turn up: an outline
            // painted over the fill could hide the black, and a fill without an outline would show
            // no yellow.
            black = black || (c.red() < 40 && c.green() < 40 && c.blue() < 40);
            yellow = yellow || (c.red() > 220 && c.green() > 220 && c.blue() < 40);
        }
    EXPECT_TRUE(black);
    EXPECT_TRUE(yellow);
}

/// The block drawn into a picture of its whole bounds, on grey, as the floor's scene draws it: told what is exposed
/// and at what scale.
QImage drawn(OutlineTextBlock& block, const QRectF& exposed, double scale = 1)
{
    const QRectF bounds = block.boundingRect();
    QImage image((bounds.size() * scale).toSize() + QSize(1, 1), QImage::Format_ARGB32);
    image.fill(QColor(0x80, 0x80, 0x80));
    QPainter painter(&image);
    // Scaling comes before the shift, so the shift is measured in the block's own units and the
    // bounds start at the origin at whatever scale is asked for.
    painter.scale(scale, scale);
    painter.translate(-bounds.topLeft());
    // Set after the transforms, the clip is in the block's coordinates, like the exposedRect
    // handed over below.
    painter.setClipRect(exposed);
    QStyleOptionGraphicsItem option;
    option.exposedRect = exposed;
    block.paint(&painter, &option, nullptr);
    return image;
}

TEST(OutlineTextBlock, ALongLineDrawsWhatIsExposedAsTheWholeLineWouldBeDrawn)
{
    // A description of a few thousand letters on one line, far wider than any view of it.
    QString text;
    // The running number makes the words differ, so a stretch of text drawn at the wrong place
    // would not match by chance.
    for (int word = 0; text.size() < 1500; ++word)
        text += QStringLiteral("Bearing%1 housing, 'AV' Ta. ").arg(word);
    OutlineTextBlock block;
    block.SetText(text);
    ASSERT_EQ(block.LineCount(), 1);
    const QRectF bounds = block.boundingRect();
    ASSERT_GT(bounds.width(), 8000);

    // The line as one text, as it was always drawn.
    QImage whole(bounds.size().toSize() + QSize(1, 1), QImage::Format_ARGB32);
    whole.fill(QColor(0x80, 0x80, 0x80));
    {
        QPainter painter(&whole);
        painter.translate(-bounds.topLeft());
        PaintOutlinedText(
            painter, QPointF(0, QFontMetricsF(QFont()).ascent()), text,
            [] {
                QFont font;
                font.setPixelSize(12);
                return font;
            }(),
            Qt::black, Qt::white);
    }
    // Covers the start, the inside, a left edge that falls between two pixels, and the last 300
    // units of the line.
    for (const double left : {0.0, 1000.0, 3003.5, bounds.width() - 300}) {
        SCOPED_TRACE(left);
        const QRectF exposed(bounds.left() + left, bounds.top(), 300, bounds.height());
        // The columns that the exposed part covers whole.
        const QRect window = exposed.translated(-bounds.topLeft()).adjusted(1, 0, -1, 0).toRect() & whole.rect();
        EXPECT_EQ(drawn(block, exposed).copy(window), whole.copy(window));
    }

    // Too small to read, it still shows where it stands, in its colour.
    const QImage far = drawn(block, bounds, 0.1);
    int dark = 0;
    for (int x = 0; x < far.width(); ++x)
        for (int y = 0; y < far.height(); ++y)
            dark += qGray(far.pixel(x, y)) < 0x40;
    EXPECT_GT(dark, far.width() / 2);
}

} // namespace
} // namespace quorvik::app
