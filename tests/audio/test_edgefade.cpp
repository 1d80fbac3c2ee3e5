#include "media/audio/EdgeFade.h"

#include <QtTest>

#include <cmath>
#include <cstdlib>
#include <vector>

using media::EdgeFade;

// The ramps and level at a clip's edges, on a constant signal so that each frame shows its gain.
class EdgeFadeTest : public QObject {
    Q_OBJECT

private slots:
    void gainsFrameByFrame_data();
    void gainsFrameByFrame();
    void noJumpAnywhere();
};

namespace {

// Frames of a constant 10000 in both channels, as the fade leaves them (left channel).
std::vector<int> run(EdgeFade& fade, std::size_t frames) {
    std::vector<std::int16_t> pcm(frames * 2, 10000);
    fade.Apply(pcm.data(), frames);
    std::vector<int> left;
    for (std::size_t i = 0; i < frames; ++i) {
        left.push_back(pcm[i * 2]);
        if (pcm[i * 2 + 1] != pcm[i * 2]) {
            qWarning("channels differ at %zu", i);
            left.push_back(-1);
        }
    }
    return left;
}

} // namespace

void EdgeFadeTest::gainsFrameByFrame_data() {
    QTest::addColumn<QString>(
        "steps"); // "in", "out", "away:N", "run:N" before the frames looked at
    QTest::addColumn<double>("level");
    QTest::addColumn<int>("ramp");
    QTest::addColumn<QList<int>>("expected"); // the frames after the steps

    QTest::newRow("rises from silence over the ramp")
        << "in" << 1.0 << 4 << QList<int>{0, 1464, 5000, 8536, 10000, 10000};
    QTest::newRow("falls to silence and stays there")
        << "in,run:10,out" << 1.0 << 4 << QList<int>{10000, 8536, 5000, 1464, 0, 0, 0};
    QTest::newRow("a rise cut short falls from its own height")
        << "in,run:2,out" << 1.0 << 4 << QList<int>{5000, 1464, 0, 0};
    QTest::newRow("level scales every frame") << "in,run:10" << 0.5 << 4 << QList<int>{5000, 5000};
    QTest::newRow("level clips at full scale")
        << "in,run:10" << 4.0 << 4 << QList<int>{32767, 32767};
    QTest::newRow("no ramp: starts at once") << "in" << 1.0 << 0 << QList<int>{10000, 10000};
    QTest::newRow("no ramp: stops at once") << "in,out" << 1.0 << 0 << QList<int>{0, 0};
    QTest::newRow("a long fall over its own length")
        << "in,run:10,away:8" << 1.0 << 4
        << QList<int>{10000, 9619, 8536, 6913, 5000, 3087, 1464, 381, 0, 0};
    QTest::newRow("a long fall without the ramps")
        << "in,away:4" << 1.0 << 0 << QList<int>{10000, 8536, 5000, 1464, 0};
    QTest::newRow("after a long fall a start rises over the ramp")
        << "in,away:8,run:20,in" << 1.0 << 4 << QList<int>{0, 1464, 5000, 8536, 10000};
}

void EdgeFadeTest::gainsFrameByFrame() {
    QFETCH(QString, steps);
    QFETCH(double, level);
    QFETCH(int, ramp);
    QFETCH(QList<int>, expected);
    EdgeFade fade;
    fade.SetRampFrames(ramp);
    fade.SetLevel(level);
    for (const QString& step : steps.split(',')) {
        if (step == "in") {
            fade.StartIn();
        } else if (step == "out") {
            fade.StartOut();
        } else if (step.startsWith("away:")) {
            fade.FallOver(step.mid(5).toInt());
        } else {
            run(fade, std::size_t(step.mid(4).toInt()));
        }
    }
    const std::vector<int> got = run(fade, std::size_t(expected.size()));
    QCOMPARE(QList<int>(got.begin(), got.end()), expected);
}

void EdgeFadeTest::noJumpAnywhere() {
    // At 44.1 kHz an 8 ms ramp moves a full-scale signal by less than 1 % a frame.
    EdgeFade fade;
    fade.SetRampFrames(std::lround(44100 * EdgeFade::kRampMs / 1000.0));
    fade.StartIn();
    std::vector<int> frames = run(fade, 500);
    fade.StartOut();
    const std::vector<int> fall = run(fade, 500);
    frames.insert(frames.end(), fall.begin(), fall.end());
    QCOMPARE(frames.front(), 0);
    QCOMPARE(frames.back(), 0);
    for (std::size_t i = 1; i < frames.size(); ++i) {
        QVERIFY2(std::abs(frames[i] - frames[i - 1]) <= 100, qPrintable(QString::number(i)));
    }
}

QTEST_GUILESS_MAIN(EdgeFadeTest)
#include "test_edgefade.moc"
