#include "media/audio/RateConverter.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// Returns 2 x frames values, starting at a zero crossing. The peak of 12000 lies far inside the
// 16-bit range, so negating a sample for the right channel cannot overflow.
std::vector<std::int16_t> tone(std::size_t frames, double hertz, int sampleRate = 44100) {
    std::vector<std::int16_t> samples;
    for (std::size_t i = 0; i < frames; ++i) {
        const auto value = std::int16_t(std::lround(
            12000.0 * std::sin(2.0 * std::numbers::pi * hertz * double(i) / sampleRate)));
        samples.push_back(value);
        samples.push_back(std::int16_t(-value)); // the right channel mirrors the left
    }
    return samples;
}

// Frequency of the left channel from its rising zero crossings.
double frequency(const std::vector<std::int16_t>& samples, int sampleRate = 44100) {
    // The tone's own start at zero is not counted, as no negative sample comes before it. The
    // result can thus be about one cycle low: over half a second one missed crossing is 2 Hz.
    int rising = 0;
    for (std::size_t i = 2; i < samples.size(); i += 2) {
        rising += samples[i - 2] < 0 && samples[i] >= 0;
    }
    return rising / (double(samples.size() / 2) / sampleRate);
}

std::vector<std::int16_t> convert(media::RateConverter& converter, std::size_t outFrames) {
    std::vector<std::int16_t> out(outFrames * 2);
    out.resize(converter.Produce(out.data(), outFrames) * 2);
    return out;
}

} // namespace

class RateConverterTest : public QObject {
    Q_OBJECT

private slots:
    void normalRatePassesFramesThroughUnchanged();
    void doubleRateHalvesTheTimeAndRaisesThePitchAnOctave();
    void rateChangeMidwayKeepsTheCountAndTheWaveContinuous();
    void refusesRatesItCannotPlay_data();
    void refusesRatesItCannotPlay();
    void producesNothingBeyondTheInputHeld();
};

void RateConverterTest::normalRatePassesFramesThroughUnchanged() {
    media::RateConverter converter;
    const std::vector<std::int16_t> input = tone(5000, 997);
    converter.Push(input.data(), 3000);
    std::vector<std::int16_t> out = convert(converter, 1000);
    converter.Push(input.data() + 6000, 2000);
    const std::vector<std::int16_t> rest = convert(converter, 9999);
    out.insert(out.end(), rest.begin(), rest.end());
    QCOMPARE(out, input);
    QCOMPARE(converter.Consumed(), 5000.0);
    QCOMPARE(converter.Held(), std::size_t(0));
}

void RateConverterTest::doubleRateHalvesTheTimeAndRaisesThePitchAnOctave() {
    media::RateConverter converter;
    QVERIFY(converter.SetRate(2.0));
    const std::vector<std::int16_t> input = tone(44100, 440);
    converter.Push(input.data(), 44100);
    const std::vector<std::int16_t> out = convert(converter, 44100);
    // Every input frame but the last two that the averaging needs ahead.
    QVERIFY2(out.size() / 2 >= 22048 && out.size() / 2 <= 22050,
             QByteArray::number(out.size() / 2));
    QVERIFY(std::abs(converter.Consumed() - double(out.size())) < 0.001);
    const double hertz = frequency(out);
    QVERIFY2(std::abs(hertz - 880.0) < 5.0, QByteArray::number(hertz));
    // The tone keeps its loudness: two points a sample apart average to nearly the same value.
    const auto peak = *std::max_element(out.begin(), out.end());
    QVERIFY2(peak > 11500 && peak <= 12000, QByteArray::number(peak));
}

void RateConverterTest::rateChangeMidwayKeepsTheCountAndTheWaveContinuous() {
    media::RateConverter converter;
    const std::vector<std::int16_t> input = tone(20000, 300);
    converter.Push(input.data(), 20000);
    std::vector<std::int16_t> out = convert(converter, 1000);
    QVERIFY(converter.SetRate(2.0));
    std::vector<std::int16_t> part = convert(converter, 2000);
    out.insert(out.end(), part.begin(), part.end());
    QVERIFY(converter.SetRate(0.5));
    part = convert(converter, 3001);
    out.insert(out.end(), part.begin(), part.end());
    QVERIFY(converter.SetRate(1.0));
    part = convert(converter, 1000);
    out.insert(out.end(), part.begin(), part.end());
    QCOMPARE(out.size(), std::size_t(2 * 7001));
    // 1000 + 2 x 2000 + 0.5 x 3001 + 1000 input frames used.
    QCOMPARE(converter.Consumed(), 7500.5);
    // A 300 Hz tone of amplitude 12000 moves at most about 513 a sample at normal speed and
    // twice that at double speed; a jump at a change of rate would be far larger.
    int steepest = 0;
    for (std::size_t i = 2; i < out.size(); i += 2) {
        steepest = std::max(steepest, std::abs(int(out[i]) - int(out[i - 2])));
    }
    QVERIFY2(steepest < 1100, QByteArray::number(steepest));
}

void RateConverterTest::refusesRatesItCannotPlay_data() {
    QTest::addColumn<double>("rate");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative") << -1.0;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    QTest::newRow("ten times") << 10.0;
}

void RateConverterTest::refusesRatesItCannotPlay() {
    QFETCH(double, rate);
    media::RateConverter converter;
    QVERIFY(converter.SetRate(2.0));
    QVERIFY(!converter.SetRate(rate));
    QCOMPARE(converter.Rate(), 2.0);
}

void RateConverterTest::producesNothingBeyondTheInputHeld() {
    media::RateConverter converter;
    QVERIFY(converter.SetRate(1.5));
    std::int16_t out[2 * 8];
    QCOMPARE(converter.Produce(out, 8), std::size_t(0));
    const std::vector<std::int16_t> input = tone(10, 440);
    converter.Push(input.data(), 10);
    const std::size_t made = converter.Produce(out, 8);
    QVERIFY(made > 0 && made < 8);
    QVERIFY(converter.InputWanted(8) > 0);
    QCOMPARE(converter.Produce(out, 8), std::size_t(0));
}

QTEST_GUILESS_MAIN(RateConverterTest)
#include "test_rateconverter.moc"
