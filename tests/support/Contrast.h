#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <vector>

// The contrast of a text as a person sees it, read from a painted screen: the text's own colour
// against the ground right around its letters, by the relative luminance of sRGB (WCAG 2).
namespace contrast {

inline double Luminance(QRgb rgb) {
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

inline double Ratio(double lighter, double darker) {
    return (std::max(lighter, darker) + 0.05) / (std::min(lighter, darker) + 0.05);
}

struct Reading {
    QRgb ink = 0;
    int inkPixels = 0;
    double ground = 0; // luminance of the ground around the letters
    double ratio = 0;
};

enum class Ink { Light, Dark };

// Box holds one text, drawn lighter than what it stands on (the screens paint light text on
// dark pictures) or, for Ink::Dark, darker (a dialog's black text). Its letters are the pixels
// past the midpoint between the box's median luminance and its extreme on the ink's side (all
// but its lightest or darkest 3 %); the
// ink is their most frequent colour, the solid colour the letters are painted in (not their
// antialiased rims, nor the shadow or the picture).
inline Reading Read(const QImage& screen, const QRect& box, Ink side = Ink::Light) {
    const QImage image = screen.copy(box).convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    std::vector<double> luminances;
    luminances.reserve(std::size_t(w * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            luminances.push_back(Luminance(image.pixel(x, y)));
        }
    }
    Reading reading;
    if (luminances.empty()) {
        return reading;
    }
    std::vector<double> sorted = luminances;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    // Not the very lightest pixel: a star of the picture may shine in the box.
    const std::size_t few = sorted.size() / 32;
    const double extreme = side == Ink::Light ? sorted[sorted.size() - 1 - few] : sorted[few];
    const double threshold = (median + extreme) / 2;
    std::vector<bool> letters(luminances.size());
    std::vector<double> inLetters;
    for (std::size_t i = 0; i < luminances.size(); ++i) {
        letters[i] = side == Ink::Light ? luminances[i] > threshold : luminances[i] < threshold;
        if (letters[i]) {
            inLetters.push_back(luminances[i]);
        }
    }
    reading.inkPixels = int(inLetters.size());
    if (inLetters.empty()) {
        return reading;
    }
    // Thin letters have few solid pixels among their rims: the ink is sought among the quarter
    // of the letters' pixels farthest from the ground.
    std::sort(inLetters.begin(), inLetters.end());
    const double solid =
        side == Ink::Light ? inLetters[inLetters.size() * 3 / 4] : inLetters[inLetters.size() / 4];
    QHash<QRgb, int> counts;
    int best = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double luminance = luminances[std::size_t(y * w + x)];
            if (side == Ink::Light ? luminance >= solid : luminance <= solid) {
                const QRgb rgb = image.pixel(x, y) & 0xffffff;
                if (++counts[rgb] > best) {
                    best = counts[rgb];
                    reading.ink = rgb;
                }
            }
        }
    }
    const auto nearInk = [&](int x, int y, int reach) {
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const int px = x + dx;
                const int py = y + dy;
                if (px >= 0 && py >= 0 && px < w && py < h && letters[std::size_t(py * w + px)]) {
                    return true;
                }
            }
        }
        return false;
    };
    // The ground is the ring 2 pixels out from the letters, past their antialiased rim: a
    // shadow or outline there counts, and so does the picture where neither covers it. The
    // lighter quarter of the ring is taken (for dark ink the darker), so a shadow on one side
    // does not hide a bright picture on the other.
    std::vector<double> ring;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!nearInk(x, y, 1) && nearInk(x, y, 2)) {
                ring.push_back(luminances[std::size_t(y * w + x)]);
            }
        }
    }
    if (ring.empty()) {
        return reading;
    }
    const auto quarter =
        ring.begin() + long(side == Ink::Light ? ring.size() * 3 / 4 : ring.size() / 4);
    std::nth_element(ring.begin(), quarter, ring.end());
    reading.ground = *quarter;
    reading.ratio = Ratio(Luminance(reading.ink), reading.ground);
    return reading;
}

} // namespace contrast
