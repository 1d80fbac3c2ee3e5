#include "tools/demosongs/Dsp.h"
#include "tools/demosongs/Instruments.h"

#include <QtTest>

#include <cmath>
#include <vector>

using namespace demosongs;

// The sounds must be in tune, since a melody played out of tune is not recognised, and
// must end in silence within the length the mixer gives them.
class SoundsTest : public QObject {
    Q_OBJECT

private slots:
    void pitchedSoundsAreInTune_data();
    void pitchedSoundsAreInTune();
    void sineTableFollowsTheSine();
};

namespace {

double correlation(const std::vector<float>& x, std::size_t from, std::size_t length, int lag) {
    double product = 0, first = 0, second = 0;
    for (std::size_t i = from; i < from + length; ++i) {
        product += double(x[i]) * x[i + std::size_t(lag)];
        first += double(x[i]) * x[i];
        second += double(x[i + std::size_t(lag)]) * x[i + std::size_t(lag)];
    }
    return product / std::sqrt(first * second + 1e-30);
}

// The period near the expected one, from the autocorrelation peak (interpolated), as a
// frequency; and how strongly the signal repeats at it.
std::pair<double, double> measuredPitch(const std::vector<float>& x, std::size_t from,
                                        std::size_t length, double expectedHz) {
    const double period = dsp::kRate / expectedHz;
    const int low = int(period * 0.9);
    const int high = int(period * 1.1) + 1;
    int best = low;
    double bestValue = -2;
    for (int lag = low; lag <= high; ++lag) {
        const double value = correlation(x, from, length, lag);
        if (value > bestValue) {
            bestValue = value;
            best = lag;
        }
    }
    const double a = correlation(x, from, length, best - 1);
    const double c = correlation(x, from, length, best + 1);
    const double shift = 0.5 * (a - c) / (a - 2 * bestValue + c);
    return {dsp::kRate / (best + shift), bestValue};
}

} // namespace

void SoundsTest::pitchedSoundsAreInTune_data() {
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("midi");
    for (int c = 0; c <= int(Colour::Pad); ++c) {
        for (const int midi : {45, 69, 84}) {
            QTest::addRow("%s %d", ColourName(Colour(c)), midi) << c << midi;
        }
    }
}

void SoundsTest::pitchedSoundsAreInTune() {
    QFETCH(int, colour);
    QFETCH(int, midi);
    const Sound& voice = SoundOf(Colour(colour));
    const double hz = dsp::MidiToHz(midi);
    const double gate = 1.0;
    std::vector<float> samples(NoteFrames(voice, gate));
    voice.render({hz, gate, 0.8f, 77}, samples);

    float peak = 0;
    for (const float sample : samples) {
        QVERIFY(std::isfinite(sample));
        peak = std::max(peak, std::abs(sample));
    }
    QVERIFY2(peak > 0.05f && peak < 4.0f, qPrintable(QString::number(peak)));
    QCOMPARE(samples.back(), 0.0f);

    // 0.2 s into the note, past the attack: within 10 cents, and clearly periodic.
    const auto [measured, strength] = measuredPitch(samples, 8820, 4410, hz);
    const double cents = 1200 * std::log2(measured / hz);
    QVERIFY2(std::abs(cents) < 10, qPrintable(QStringLiteral("%1 cents").arg(cents)));
    QVERIFY2(strength > 0.8, qPrintable(QStringLiteral("periodicity %1").arg(strength)));
}

void SoundsTest::sineTableFollowsTheSine() {
    double worst = 0;
    for (int i = -4000; i <= 4000; ++i) {
        const float cycles = float(i) / 997.0f;
        worst = std::max(worst, std::abs(double(dsp::Sine(cycles)) -
                                         std::sin(2 * std::numbers::pi * double(cycles))));
    }
    QVERIFY(worst < 1e-5);
    // A phase a hair below a whole cycle rounds to 1 inside the table and must not read
    // past its end.
    QVERIFY(std::abs(dsp::Sine(-1e-9f)) < 1e-5f);
    QVERIFY(std::abs(dsp::Sine(std::nextafter(1.0f, 0.0f))) < 1e-5f);
}

QTEST_GUILESS_MAIN(SoundsTest)
#include "test_sounds.moc"
