#include "tools/demosongs/Arranger.h"
#include "tools/demosongs/Catalogue.h"
#include "tools/demosongs/DemoSongs.h"
#include "tools/demosongs/Dsp.h"
#include "tools/demosongs/Score.h"

#include <QSet>
#include <QtTest>

#include <cmath>
#include <stdexcept>

using namespace demosongs;

// The written tunes: notation, chord charts, thirds, the arrangement built from them, and
// the demo set itself.
class ScoreTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls a _data function first and then runs the test of the same name once per row.
    void pitchNames_data();
    void pitchNames();
    void melodyKeepsPickupBarsAndTies();
    void badMelodiesAreRefused_data();
    void badMelodiesAreRefused();
    void chordSymbols_data();
    void chordSymbols();
    void chordChartsShareOutTheBar();
    void badChordChartsAreRefused_data();
    void badChordChartsAreRefused();
    void thirdsStayInTheKey_data();
    void thirdsStayInTheKey();
    void passesRepeatThePickupAndVary();
    void closeHoldsTheLastNoteWithTheLastChord();
    void roundVoicesEnterLater();
    void demoSetIsComplete();
};

namespace {

// Inverse of the pitch formula: 880 Hz gives 69 + 12 = 81. Rounding absorbs small errors of the
// logarithm; hz must be above 0.
int midiOf(const Event& event) {
    return int(std::lround(69 + 12 * std::log2(event.hz / 440.0)));
}

// Sorted by time, so tests can index notes in playing order and take back() as the last to start.
// Events at equal times come in no fixed order.
std::vector<Event> onTrack(const Arrangement& arrangement, int track) {
    std::vector<Event> events;
    for (const Event& event : arrangement.events) {
        if (event.track == track) {
            events.push_back(event);
        }
    }
    std::sort(events.begin(), events.end(),
              [](const Event& a, const Event& b) { return a.time < b.time; });
    return events;
}

// Four beats to the bar at 60 beats a minute: a beat is a second.
Tune smallTune() {
    // The pick-up of one beat and the last bar of three add up to a full bar, so a repeated pass
    // can put its pick-up in that bar's last beat. The empty list of passes still plays the tune
    // once.
    Tune tune{.title = "Test",
              .composer = "Test",
              .genre = 12,
              .lead = Colour::Flute,
              .comp = Colour::Pad,
              .bass = Colour::SoftBass,
              .groove = Groove::Hymn,
              .key = 0,
              .minor = false,
              .bpm = 60,
              .beatsPerBar = 4,
              .melody = "G4 | C5:2 E5:2 | D5:3",
              .chords = "C | G:2 C:2",
              .passes = {}};
    return tune;
}

} // namespace

void ScoreTest::pitchNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("midi");
    QTest::newRow("middle C") << "C4" << 60;
    QTest::newRow("concert A") << "A4" << 69;
    QTest::newRow("sharp") << "C#5" << 73;
    QTest::newRow("flat") << "Bb3" << 58;
    // The octave number belongs to the letter, before the accidental counts: B3 is 59, plus 1 is
    // 60. In the next row C4 is 60, minus 1 is 59.
    QTest::newRow("B sharp is the next C") << "B#3" << 60;
    QTest::newRow("C flat is the B below") << "Cb4" << 59;
    QTest::newRow("double sharp") << "F##4" << 67;
    QTest::newRow("lowest octave") << "A0" << 21;
    QTest::newRow("not a letter") << "H4" << -1;
    QTest::newRow("no octave") << "C" << -1;
    QTest::newRow("octave too high") << "C9" << -1;
    QTest::newRow("negative octave") << "C-1" << -1;
    QTest::newRow("lower case") << "c4" << -1;
}

void ScoreTest::pitchNames() {
    QFETCH(QString, name);
    QFETCH(int, midi);
    const std::string text = name.toStdString();
    if (midi < 0) {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ParsePitch(text));
    } else {
        QCOMPARE(ParsePitch(text), midi);
    }
}

void ScoreTest::melodyKeepsPickupBarsAndTies() {
    const Melody melody = ParseMelody("D4:.5 E4:.5 | F4:1.5 r:.5 G4:2~ | G4 A4:3 | B4:2", 4);
    QCOMPARE(melody.pickupBeats, 1.0);
    QCOMPARE(melody.pickup.size(), std::size_t(2));
    QCOMPARE(melody.pickup[0].start, -1.0);
    QCOMPARE(melody.pickup[1].start, -0.5);
    QCOMPARE(melody.bars.size(), std::size_t(3));
    // The rest leaves a gap; the tie makes one G of three beats that starts in bar 1.
    const std::vector<Note>& first = melody.bars[0];
    QCOMPARE(first.size(), std::size_t(2));
    QCOMPARE(first[1].midi, 67);
    QCOMPARE(first[1].start, 2.0);
    QCOMPARE(first[1].beats, 3.0);
    QCOMPARE(melody.bars[1].size(), std::size_t(1));
    QCOMPARE(melody.bars[1][0].start, 1.0);
    QCOMPARE(melody.bars[1][0].midi, 69);
    QCOMPARE(melody.lastBarBeats, 2.0);
}

void ScoreTest::badMelodiesAreRefused_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("middle bar too short") << "C4:4 | D4:3 | E4:4";
    QTest::newRow("bar too long") << "C4:4 | D4:5";
    QTest::newRow("last bar leaves no room for the pick-up") << "G3 | C4:4 | D4:4";
    // The tie rows and the zero length row fill their bars exactly, so a check of bar lengths
    // alone would let them through.
    QTest::newRow("tie to another pitch") << "C4:2~ D4:2 | E4:4";
    QTest::newRow("tie at the end") << "C4:4 | D4:4~";
    QTest::newRow("tied rest") << "r:2~ r:2 | E4:4";
    QTest::newRow("zero length") << "C4:0 C4:4 | D4:4";
    QTest::newRow("bad length") << "C4:x C4:3 | D4:4";
    QTest::newRow("one bar only") << "C4:4";
    QTest::newRow("empty bar") << "C4:4 | | D4:4";
}

void ScoreTest::badMelodiesAreRefused() {
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ParseMelody(text.toStdString(), 4));
}

// root and bass are pitch classes from 0 for C to 11 for B, and intervals are semitones above the
// root.
void ScoreTest::chordSymbols_data() {
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<int>("root");
    QTest::addColumn<QList<int>>("intervals");
    QTest::addColumn<int>("bass");
    QTest::newRow("major") << "C" << 0 << QList<int>{0, 4, 7} << 0;
    QTest::newRow("minor seventh on a sharp") << "F#m7" << 6 << QList<int>{0, 3, 7, 10} << 6;
    QTest::newRow("dominant seventh on a flat") << "Bb7" << 10 << QList<int>{0, 4, 7, 10} << 10;
    // One below C is 0 - 1, which must come out as 11, not -1.
    QTest::newRow("flat below C wraps") << "Cb" << 11 << QList<int>{0, 4, 7} << 11;
    QTest::newRow("slash bass") << "C/E" << 0 << QList<int>{0, 4, 7} << 4;
    QTest::newRow("diminished") << "Bdim" << 11 << QList<int>{0, 3, 6} << 11;
    QTest::newRow("augmented") << "D+" << 2 << QList<int>{0, 4, 8} << 2;
}

void ScoreTest::chordSymbols() {
    QFETCH(QString, symbol);
    QFETCH(int, root);
    QFETCH(QList<int>, intervals);
    QFETCH(int, bass);
    const Chord chord = ParseChordSymbol(symbol.toStdString());
    QCOMPARE(chord.root, root);
    QCOMPARE(QList<int>(chord.intervals.begin(), chord.intervals.end()), intervals);
    QCOMPARE(chord.bass, bass);
    QVERIFY(ParseChordSymbol("-").Empty());
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ParseChordSymbol("Cmaj9"));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ParseChordSymbol("C/X"));
}

void ScoreTest::chordChartsShareOutTheBar() {
    const auto bars = ParseChords("C | G:2 D7:1 | Am F | - E:2", 3);
    QCOMPARE(bars.size(), std::size_t(4));
    QCOMPARE(bars[0][0].beats, 3.0);
    QCOMPARE(bars[1][1].start, 2.0);
    QCOMPARE(bars[1][1].beats, 1.0);
    QCOMPARE(bars[2][0].beats, 1.5);
    QCOMPARE(bars[2][1].start, 1.5);
    QVERIFY(bars[3][0].Empty());
    QCOMPARE(bars[3][0].beats, 1.0);
    QCOMPARE(bars[3][1].start, 1.0);
}

void ScoreTest::badChordChartsAreRefused_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("overfull bar") << "C | G:2 D:2";
    QTest::newRow("explicit beats leave nothing for the rest") << "C:3 G";
    // 1 + 1 is 2 of 3 beats, and there is no unnumbered chord to take up the last one.
    QTest::newRow("explicit beats short of the bar") << "C:1 G:1";
    QTest::newRow("empty bar") << "C | | G";
    QTest::newRow("unknown chord") << "C | Hm";
}

void ScoreTest::badChordChartsAreRefused() {
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ParseChords(text.toStdString(), 3));
}

void ScoreTest::thirdsStayInTheKey_data() {
    QTest::addColumn<int>("midi");
    QTest::addColumn<int>("tonic");
    QTest::addColumn<bool>("minor");
    QTest::addColumn<int>("third");
    // A third is two steps down the scale, so its size depends on the note: 4 semitones from E to
    // C, 3 from F to D.
    QTest::newRow("E over C in C major") << 64 << 0 << false << 60;
    QTest::newRow("F over D in C major") << 65 << 0 << false << 62;
    QTest::newRow("C over A in C major") << 72 << 0 << false << 69;
    QTest::newRow("B over G in C major") << 71 << 0 << false << 67;
    QTest::newRow("F# over D in G major") << 66 << 7 << false << 62;
    QTest::newRow("C over A in A minor") << 72 << 9 << true << 69;
    // G# and F# are not in the natural A minor scale, yet each must still find its third two
    // letters lower, E and D, 4 semitones down.
    QTest::newRow("raised G# over E in A minor") << 68 << 9 << true << 64;
    QTest::newRow("raised F# over D in A minor") << 66 << 9 << true << 62;
}

void ScoreTest::thirdsStayInTheKey() {
    QFETCH(int, midi);
    QFETCH(int, tonic);
    QFETCH(bool, minor);
    QFETCH(int, third);
    QCOMPARE(DiatonicThirdBelow(midi, tonic, minor), third);
}

void ScoreTest::passesRepeatThePickupAndVary() {
    Tune tune = smallTune();
    tune.passes = {{}, {.transpose = 12, .thirds = true}};
    const Arrangement arrangement = Arrange(tune);
    const std::vector<Event> lead = onTrack(arrangement, LeadTrack);
    // Intro bar 0-4 s, its last beat holds the pick-up; the pass is two bars (4-12 s); the
    // second pass has its pick-up in the first pass's last beat, an octave up.
    const QList<int> expectedMidi = {67, 72, 76, 74, 79, 84, 88, 86};
    const QList<double> expectedTimes = {3, 4, 6, 8, 11, 12, 14, 16};
    QCOMPARE(lead.size(), std::size_t(expectedMidi.size()));
    for (int i = 0; i < expectedMidi.size(); ++i) {
        QCOMPARE(midiOf(lead[std::size_t(i)]), expectedMidi[i]);
        QCOMPARE(lead[std::size_t(i)].time, expectedTimes[i]);
    }
    const std::vector<Event> thirds = onTrack(arrangement, SecondTrack);
    QCOMPARE(thirds.size(), std::size_t(4));
    QCOMPARE(midiOf(thirds[0]), 76); // E below G
    QCOMPARE(midiOf(thirds[1]), 81); // A below C
    QCOMPARE(thirds[0].time, 11.0);
    // Bass and chords: intro C, then per pass C, G + C; each root once per chord.
    const std::vector<Event> bass = onTrack(arrangement, BassTrack);
    QCOMPARE(bass.size(), std::size_t(7));
    QCOMPARE(midiOf(bass[0]) % 12, 0);
    QCOMPARE(midiOf(bass[2]) % 12, 7);
    QCOMPARE(bass[2].time, 8.0);
}

void ScoreTest::closeHoldsTheLastNoteWithTheLastChord() {
    Tune tune = smallTune();
    tune.endBeats = 2;
    const Arrangement arrangement = Arrange(tune);
    // The last bar starts at 8 s; its last chord (C) at 10 s is held to 8 + 4 + 2 = 14 s.
    QCOMPARE(arrangement.seconds, 14.0);
    const std::vector<Event> lead = onTrack(arrangement, LeadTrack);
    QCOMPARE(lead.back().time, 8.0);
    QCOMPARE(lead.back().time + lead.back().gate, 14.0);
    const std::vector<Event> bass = onTrack(arrangement, BassTrack);
    QCOMPARE(midiOf(bass.back()) % 12, 0);
    QCOMPARE(bass.back().time, 10.0);
    QVERIFY(bass.back().time + bass.back().gate > 13.5);

    tune.endChord = "F";
    tune.endNote = 77;
    const Arrangement own = Arrange(tune);
    // A closing chord of its own follows the last bar: 12 s to 14 s, with its own note.
    QCOMPARE(own.seconds, 14.0);
    const std::vector<Event> ownLead = onTrack(own, LeadTrack);
    QCOMPARE(midiOf(ownLead.back()), 77);
    QCOMPARE(ownLead.back().time, 12.0);
    QCOMPARE(midiOf(onTrack(own, BassTrack).back()) % 12, 5);
}

void ScoreTest::roundVoicesEnterLater() {
    Tune tune = smallTune();
    tune.passes = {{}, {}};
    tune.roundVoices = 3;
    tune.roundBars = 1;
    tune.roundFromPass = 1;
    const Arrangement arrangement = Arrange(tune);
    const std::vector<Event> lead = onTrack(arrangement, LeadTrack);
    const std::vector<Event> second = onTrack(arrangement, RoundTrack1);
    const std::vector<Event> third = onTrack(arrangement, RoundTrack2);
    // The voices sing the second pass only (pick-up at 11 s), one and two bars later.
    QCOMPARE(second.size(), std::size_t(4));
    QCOMPARE(third.size(), std::size_t(4));
    QCOMPARE(second.front().time, 15.0);
    QCOMPARE(third.front().time, 19.0);
    QCOMPARE(midiOf(third.front()), midiOf(lead.front()));
    // Two more bars of accompaniment carry the last voice; the close follows them.
    QCOMPARE(arrangement.seconds, 4.0 + 8 + 8 + 8 + 4);
    QVERIFY(second.front().pan < 0 && third.front().pan > 0);
}

void ScoreTest::demoSetIsComplete() {
    const std::vector<Tune>& tunes = Catalogue();
    QVERIFY(tunes.size() >= 12);
    QSet<QString> titles;
    QSet<int> colours;
    for (const Tune& tune : tunes) {
        QVERIFY2(TuneProblem(tune).isEmpty(),
                 qPrintable(QString::fromUtf8(tune.title) + ": " + TuneProblem(tune)));
        titles.insert(SongFileName(tune).toLower());
        colours.insert(int(tune.lead));
        const double seconds = SongSeconds(tune);
        QVERIFY(seconds >= kShortestSeconds && seconds <= kLongestSeconds);
        QVERIFY(!SongTag(tune).title.isEmpty());
        QVERIFY(!SongTag(tune).artist.isEmpty());
    }
    QCOMPARE(titles.size(), qsizetype(tunes.size()));
    QCOMPARE(colours.size(), qsizetype(tunes.size()));
    // A title outside Latin-1 or longer than the tag's 30 bytes is refused.
    Tune tune = tunes.front();
    tune.title = "In the Hall of the Mountain King";
    QVERIFY(!TuneProblem(tune).isEmpty());
    tune.title = "Ode \xe2\x80\x94 Joy";
    QVERIFY(!TuneProblem(tune).isEmpty());
    tune = tunes.front();
    tune.bpm *= 3;
    QVERIFY(TuneProblem(tune).contains("lasts"));
}

QTEST_GUILESS_MAIN(ScoreTest)
#include "test_score.moc"
