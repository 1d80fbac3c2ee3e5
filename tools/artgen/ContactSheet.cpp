#include "tools/artgen/ContactSheet.h"

#include "tools/artgen/Mockups.h"
#include "tools/artgen/Paint.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace artgen {
namespace {

constexpr int kMargin = 20;
constexpr int kSheetWidth = kMargin * 3 + 800 * 2;
constexpr int kLabelHeight = 22;
const QColor kSheetColour(44, 44, 52);
const QColor kLabelColour(220, 220, 230);

// Places blocks left to right, wrapping to a new row when the width runs out.
class Flow {
public:
    explicit Flow(QImage& sheet, int top) : sheet_(sheet), y_(top) {}

    void Place(const QString& label, const QImage& block) {
        const QFont font = PixelFont(QStringLiteral("Liberation Sans"), 14, true);
        const int width = std::max(block.width(), QFontMetrics(font).horizontalAdvance(label));
        if (x_ + width > kSheetWidth - kMargin && x_ > kMargin) {
            NewRow();
        }
        QPainter p(&sheet_);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font);
        p.setPen(kLabelColour);
        p.drawText(QRect(x_, y_, width, kLabelHeight), Qt::AlignLeft | Qt::AlignVCenter, label);
        p.drawImage(x_, y_ + kLabelHeight, block);
        x_ += width + kMargin;
        rowHeight_ = std::max(rowHeight_, kLabelHeight + block.height());
    }

    void NewRow() {
        y_ += rowHeight_ + kMargin;
        x_ = kMargin;
        rowHeight_ = 0;
    }

    int Bottom() const { return y_ + rowHeight_ + kMargin; }

private:
    QImage& sheet_;
    int x_ = kMargin;
    int y_;
    int rowHeight_ = 0;
};

QImage BackgroundCrop(const Pictures& pictures, int width, int height, int top) {
    const QImage& back = Find(pictures, QStringLiteral("Back.bmp"));
    // The crop is centred on x = 400, the middle of the 800-wide background. A width of 200 takes
    // columns 300 to 499; a width of 1000 takes all 800 and stretches them. QImage::copy fills
    // with zeros whatever lies outside the image, so top + height needs to stay within the
    // background.
    const int w = std::min(width, back.width());
    // Wider than the background: stretch the band sideways.
    return back.copy(400 - w / 2, top, w, height)
        .scaled(width, height)
        .convertToFormat(QImage::Format_RGB32);
}

// The three looks side by side over the background, each with its name under it.
QImage LooksStrip(const Pictures& pictures, const Picture& picture, int backgroundTop) {
    const int w = picture.image.width();
    const int h = picture.image.height() / kLookCount;
    const int gap = std::max(12, 64 - w); // room for the look names under narrow buttons
    QImage strip(w * 3 + gap * 4, h + gap * 2 + 16, QImage::Format_RGB32);
    const QImage back = BackgroundCrop(pictures, strip.width(), strip.height(), backgroundTop);
    {
        QPainter p(&strip);
        p.drawImage(0, 0, back);
    }
    const char* names[] = {"normal", "hover", "pressed"};
    for (int look = 0; look < kLookCount; ++look) {
        const int x = gap + look * (w + gap);
        PutButton(strip, x, gap, picture.image, look);
        QPainter p(&strip);
        p.setFont(PixelFont(QStringLiteral("Liberation Sans"), 11));
        p.setPen(QColor(200, 200, 230));
        p.drawText(QRect(x + w / 2 - 40, gap + h + 2, 80, 14), Qt::AlignHCenter,
                   QString::fromLatin1(names[look]));
    }
    return strip;
}

// Fast transformation repeats pixels without smoothing, so single pixels stay visible as squares.
QImage Zoomed(const QImage& image, int factor) {
    return image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// The scroller as the list puts it together: arrow tiles, a track, a stretched thumb.
QImage MockScroller(const QImage& tiles) {
    const int s = tiles.width() / 3;
    QImage column(s * 3 + 40, 200, QImage::Format_RGB32);
    column.fill(QColor(0, 0, 0));
    QPainter p(&column);
    for (int look = 0; look < kLookCount; ++look) {
        const int left = 10 + look * (s + 10);
        p.fillRect(QRect(left, s, s, 200 - 2 * s), QColor(30, 50, 80));
        p.setPen(QColor(200, 50, 10));
        p.drawRect(QRect(left, s, s - 1, 200 - 2 * s - 1));
        p.drawImage(QRect(left, 0, s, s), tiles, QRect(look * s, 0, s, s));
        p.drawImage(QRect(left, s + 30 + look * 25, s, 60), tiles, QRect(look * s, s, s, s));
        p.drawImage(QRect(left, 200 - s, s, s), tiles, QRect(look * s, 2 * s, s, s));
    }
    return column;
}

QImage OverBackground(const Pictures& pictures, const QImage& icon, int top) {
    QImage block = BackgroundCrop(pictures, icon.width() + 24, icon.height() + 24, top);
    QPainter p(&block);
    // Leaves 12 pixels of background on every side, and the icon's transparent parts show it too.
    p.drawImage(12, 12, icon);
    return block;
}

QString SizeLabel(const Picture& picture) {
    const int looks = picture.kind == Picture::Kind::Button ? kLookCount : 1;
    return QStringLiteral("%1  %2 x %3%4  %5")
        .arg(picture.fileName)
        .arg(picture.image.width())
        .arg(picture.image.height() / looks)
        .arg(looks > 1 ? QStringLiteral(" per look") : QString())
        .arg(picture.caption);
}

} // namespace

QImage DrawContactSheet(const Pictures& pictures) {
    QImage sheet(kSheetWidth, 6000, QImage::Format_RGB32);
    sheet.fill(kSheetColour);
    Flow flow(sheet, kMargin);
    flow.Place(QStringLiteral("Back.bmp  800 x 600  the night stage"),
               Find(pictures, QStringLiteral("Back.bmp")));
    flow.Place(QStringLiteral("Main menu (multi player hovered, minimise hovered)"),
               MockMenu(pictures));
    flow.NewRow();
    flow.Place(QStringLiteral("Menu, game choice (several players; drawn buttons imitated)"),
               MockMenuChoice(pictures));
    flow.Place(QStringLiteral("Game, before Play (Play hovered)"), MockGameReady(pictures));
    flow.NewRow();
    flow.Place(QStringLiteral("Game question (answer 2 hovered, answer 3 pressed)"),
               MockGame(pictures));
    flow.Place(QStringLiteral("Result (Continue hovered)"), MockResult(pictures));
    flow.NewRow();
    flow.Place(QStringLiteral("Preview player, 1:1 (play hovered, fast-forward held)"),
               MockPlayer(pictures));
    flow.Place(QStringLiteral("Preview player, 3:1"), Zoomed(MockPlayer(pictures), 3));
    flow.NewRow();
    for (const Picture& picture : pictures) {
        switch (picture.kind) {
        case Picture::Kind::Button:
            flow.Place(SizeLabel(picture), LooksStrip(pictures, picture, 230));
            break;
        case Picture::Kind::Tiles:
            flow.Place(SizeLabel(picture), Zoomed(picture.image, 4));
            flow.Place(QStringLiteral("sBar in use"), MockScroller(picture.image));
            break;
        case Picture::Kind::Icon:
            flow.Place(SizeLabel(picture), OverBackground(pictures, picture.image, 200));
            if (picture.image.width() <= 64) {
                flow.Place(QStringLiteral("4:1"), Zoomed(picture.image, 4));
            }
            break;
        case Picture::Kind::Solid:
            if (picture.fileName != QStringLiteral("Back.bmp")) {
                flow.Place(SizeLabel(picture), picture.image);
            }
            break;
        }
    }
    return sheet.copy(0, 0, kSheetWidth, std::min(sheet.height(), flow.Bottom()));
}

} // namespace artgen
