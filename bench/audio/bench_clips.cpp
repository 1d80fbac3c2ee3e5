// Clips as the player hears them: the real audio player plays into a sound server of its own
// (a null sink; PulseAudio, or PipeWire through pipewire-pulse) while parec records the sink's
// monitor, and the figures come from that
// recording: Play to the first note, the stream's latency as the server reports it, the length
// of a bet's clip, the loudness spread of a loud, a quiet and a middling song, and the energy
// above 8 kHz at a clip's two edges against its inside.
// Goals: first note at most 150 ms after Play, a bet within 50 ms of its length, a loudness
// spread of at most 2 LU, edges no louder above 8 kHz than the inside.
#include "bench/BenchGoal.h"
#include "bench/audio/PipeWireServer.h"
#include "games/AnswerClock.h"
#include "media/audio/AudioPlayer.h"
#include "tests/audio/PulseServer.h"
#include "tools/mp3kit/Mp3Kit.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>

#include <ebur128.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <numbers>
#include <optional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = 44100;

// A chord that changes every half second, without noise, so that little of it lies above
// 8 kHz: what a click adds there stands out. Level scales it; IntroSeconds of silence lead in.
// The player opens its sink at the song's rate, so SongRate is also the stream's.
mp3kit::Pcm chordSong(int songRate, double seconds, double level, double introSeconds = 0.0) {
    mp3kit::Pcm pcm;
    pcm.sampleRate = songRate;
    pcm.channels = 2;
    const auto frames = std::size_t(seconds * songRate);
    pcm.samples.resize(frames * 2);
    const double roots[] = {220.0, 246.9, 196.0, 261.6, 174.6, 293.7};
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = double(i) / songRate;
        if (t < introSeconds) {
            continue;
        }
        const double root = roots[std::size_t(t * 2.0) % 6];
        double value = 0.0;
        for (const double ratio : {1.0, 1.25, 1.5, 2.0}) {
            value += 0.2 * std::sin(2.0 * std::numbers::pi * root * ratio * t);
        }
        const auto sample = std::int16_t(std::lround(std::clamp(value * level, -1.0, 1.0) * 32767));
        pcm.samples[i * 2] = sample;
        pcm.samples[i * 2 + 1] = sample;
    }
    return pcm;
}

// parec on the null sink's monitor, read on a thread of its own. The time of each recorded
// frame comes from when its block arrived: the earliest arrival, less the block, bounds it.
class Recorder {
public:
    explicit Recorder(int latencyMs) : mLatencyMs(latencyMs) {}
    bool start() {
        mReader = std::thread([this] { read(); });
        // The first blocks come once the server runs the stream.
        const auto until = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < until) {
            {
                std::lock_guard lock(mMutex);
                if (mSamples.size() > kRate) {
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    ~Recorder() {
        mStop = true;
        if (mReader.joinable()) {
            mReader.join();
        }
    }
    // Frames recorded so far (mono: the channels' mean) and the time of frame 0.
    std::vector<float> frames(Clock::time_point& zero) {
        std::lock_guard lock(mMutex);
        zero = mZero;
        return mSamples;
    }
    std::size_t recorded() {
        std::lock_guard lock(mMutex);
        return mSamples.size();
    }
    std::size_t frameAt(Clock::time_point when) {
        std::lock_guard lock(mMutex);
        const double seconds = std::chrono::duration<double>(when - mZero).count();
        return std::size_t(std::max(0.0, seconds * kRate));
    }

private:
    void read() {
        // parec is made, read and ended on this thread alone: QProcess's blocking calls.
        QProcess process;
        process.setProgram(QStringLiteral("parec"));
        // The player sets a latency for its own streams; the recording keeps the server's.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("PULSE_LATENCY_MSEC"));
        process.setProcessEnvironment(environment);
        process.setArguments({"-d", "quizotune_test.monitor", "--format=s16le", "--rate=44100",
                              "--channels=2", QStringLiteral("--latency-msec=%1").arg(mLatencyMs),
                              "--raw"});
        process.start();
        if (!process.waitForStarted(3000)) {
            return;
        }
        std::vector<char> pending;
        while (!mStop) {
            if (!process.waitForReadyRead(100)) {
                if (process.state() == QProcess::NotRunning) {
                    return;
                }
                continue;
            }
            const QByteArray block = process.readAllStandardOutput();
            const auto arrived = Clock::now();
            pending.insert(pending.end(), block.begin(), block.end());
            const std::size_t whole = pending.size() / 4;
            std::lock_guard lock(mMutex);
            for (std::size_t i = 0; i < whole; ++i) {
                std::int16_t left;
                std::int16_t right;
                std::memcpy(&left, &pending[i * 4], 2);
                std::memcpy(&right, &pending[i * 4 + 2], 2);
                mSamples.push_back(float((left + right) / 2) / 32768.0f);
            }
            pending.erase(pending.begin(), pending.begin() + std::ptrdiff_t(whole * 4));
            const auto zero = arrived - std::chrono::nanoseconds(
                                            std::int64_t(double(mSamples.size()) * 1e9 / kRate));
            if (!mHaveZero || zero < mZero) {
                mZero = zero;
                mHaveZero = true;
            }
        }
        process.kill();
        process.waitForFinished(1000);
    }

    int mLatencyMs;
    std::thread mReader;
    std::atomic<bool> mStop{false};
    std::mutex mMutex;
    std::vector<float> mSamples;
    Clock::time_point mZero;
    bool mHaveZero = false;
};

double toDb(double linear) {
    return linear > 0 ? 20.0 * std::log10(linear) : -200.0;
}

// The first frame at or after From whose level is above Threshold (linear), or -1.
std::int64_t firstLoud(const std::vector<float>& x, std::size_t from, double threshold) {
    for (std::size_t i = from; i < x.size(); ++i) {
        if (std::abs(x[i]) > threshold) {
            return std::int64_t(i);
        }
    }
    return -1;
}
std::int64_t lastLoud(const std::vector<float>& x, std::size_t from, double threshold) {
    for (std::size_t i = x.size(); i-- > from;) {
        if (std::abs(x[i]) > threshold) {
            return std::int64_t(i);
        }
    }
    return -1;
}

// RMS in dBFS above 8 kHz: a fourth-order high pass (two Butterworth sections) over the span.
double highBandDb(const std::vector<float>& x, std::int64_t from, std::int64_t to) {
    from = std::max<std::int64_t>(from, 0);
    to = std::min<std::int64_t>(to, std::int64_t(x.size()));
    if (to - from < 8) {
        return -200.0;
    }
    const double w = std::tan(std::numbers::pi * 8000.0 / kRate);
    const double q = 1.0 / std::sqrt(2.0);
    const double norm = 1.0 / (1.0 + w / q + w * w);
    const double b0 = norm, b1 = -2 * norm, b2 = norm;
    const double a1 = 2 * (w * w - 1) * norm, a2 = (1 - w / q + w * w) * norm;
    double sum = 0.0;
    double s1[2] = {0, 0}, s2[2] = {0, 0};
    // A few ms of lead-in settle the filter on what comes before the span.
    const std::int64_t lead = std::max<std::int64_t>(0, from - 441);
    for (std::int64_t i = lead; i < to; ++i) {
        double v = x[std::size_t(i)];
        for (int section = 0; section < 2; ++section) {
            const double out = b0 * v + s1[section];
            s1[section] = b1 * v - a1 * out + s2[section];
            s2[section] = b2 * v - a2 * out;
            v = out;
        }
        if (i >= from) {
            sum += v * v;
        }
    }
    return toDb(std::sqrt(sum / double(to - from)));
}

double loudnessLufs(const std::vector<float>& x, std::int64_t from, std::int64_t to) {
    ebur128_state* state = ebur128_init(1, kRate, EBUR128_MODE_I);
    ebur128_add_frames_float(state, x.data() + from, std::size_t(to - from));
    double lufs = -200.0;
    ebur128_loudness_global(state, &lufs);
    ebur128_destroy(&state);
    return lufs;
}

// The stream's latency as the server reports it: what it buffers, and (Sink) how far ahead of
// the sink's clock the monitor hears what it mixed.
double sinkLatencyMs(const char* which = "Buffer|Sink") {
    QProcess pactl;

    pactl.start(QStringLiteral("pactl"), {"list", "sink-inputs"});
    pactl.waitForFinished(3000);
    const QString text = QString::fromUtf8(pactl.readAllStandardOutput());
    double total = 0.0;
    const QRegularExpression latency(
        QStringLiteral("(%1) Latency: (\\d+) usec").arg(QLatin1String(which)));
    for (auto match = latency.globalMatch(text); match.hasNext();) {
        total += match.next().captured(2).toDouble() / 1000.0;
    }
    return total;
}

// What pipewire-pulse made of the stream's buffer: its node.latency ("frames/rate"), empty on
// PulseAudio.
QString streamNodeLatency() {
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {"list", "sink-inputs"});
    pactl.waitForFinished(3000);
    const QString text = QString::fromUtf8(pactl.readAllStandardOutput());
    const QRegularExpression latency(QStringLiteral("node.latency = \"([^\"]*)\""));
    return latency.match(text).captured(1);
}

void waitMs(int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < until) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

struct Clip {
    double playCallMs = 0; // how long Play itself took
    QString nodeLatency;   // PipeWire's quantum for the stream, which it reports no latency for
    double firstNoteMs = -1;
    double latencyMs = 0;
    double heardSeconds = 0;
    double lufs = -200;
    double startEdgeDb = -200;
    double endEdgeDb = -200;
    double insideDb = -200;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

} // namespace

// build/bench/audio/bench_audio_clips [--pipewire] [--song-rate=HZ] [ROUNDS] [BET]: ROUNDS of the
// three songs (4), each bet BET seconds (1 and 2 in turn), played into PulseAudio or
// (--pipewire) PipeWire; the songs at HZ (44100).
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each clip's line as it comes, into a file too
    std::vector<const char*> args(argv, argv + argc);
    bool pipewire = false;
    int songRate = kRate;
    for (auto arg = args.begin() + 1; arg != args.end();) {
        if (std::strcmp(*arg, "--pipewire") == 0) {
            pipewire = true;
        } else if (std::strncmp(*arg, "--song-rate=", 12) == 0) {
            songRate = std::clamp(std::atoi(*arg + 12), 8000, 48000);
        } else {
            ++arg;
            continue;
        }
        arg = args.erase(arg);
    }
    const int positional = int(args.size());
    const int rounds = positional > 1 ? std::max(1, std::atoi(args[1])) : 4;
    SoundServerEnvironment environment;
    std::optional<PulseServer> pulse;
    std::optional<PipeWireServer> pipe;
    if (pipewire) {
        pipe.emplace(environment);
        if (!pipe->start()) {
            std::fprintf(stderr, "bench_audio_clips: no PipeWire server: %s\n",
                         pipe->error().constData());
            return 2;
        }
    } else {
        pulse.emplace(environment);
        if (PulseServer::program().isEmpty() || !pulse->start()) {
            std::fprintf(stderr, "bench_audio_clips: no PulseAudio server: %s\n",
                         pulse->error().constData());
            return 2;
        }
    }
    std::printf("server: %s, songs at %d Hz\n",
                pipewire ? "PipeWire (pipewire-pulse)" : "PulseAudio", songRate);
    for (const char* name : {"PULSE_LATENCY_MSEC", "PIPEWIRE_LATENCY"}) {
        if (qEnvironmentVariableIsSet(name)) {
            std::printf("%s=%s\n", name, qgetenv(name).constData());
        }
    }
    const QString folder = environment.folder();
    struct Song {
        const char* name;
        double level;
        double intro;
    };
    const Song songs[] = {{"loud", 1.0, 0.0}, {"quiet", 0.1, 0.0}, {"middle", 0.35, 0.0}};
    for (const Song& song : songs) {
        mp3kit::EncodeOptions options;
        if (!mp3kit::WriteMp3(folder + "/" + song.name + ".mp3",
                              chordSong(songRate, 40.0, song.level, song.intro), options)) {
            std::fprintf(stderr, "bench_audio_clips: cannot encode the songs\n");
            return 2;
        }
    }
    // See "How the recording is timed" in docs/PERFORMANCE.md: on PulseAudio a recorder with a
    // short latency pulls the null sink's down; pipewire-pulse holds a 1 s recording back by
    // most of a second, and 100 ms stays above PipeWire's largest quantum.
    Recorder recorder(pipewire ? 100 : 1000);
    if (!recorder.start()) {
        std::fprintf(stderr, "bench_audio_clips: parec records nothing\n");
        return 2;
    }

    bench::Goals goals;
    c_XAudio audio;
    std::vector<double> firstNotes, latencies, betErrors, loudness;
    double worstEdgeOverInside = -200.0;
    const double betSeconds[] = {1.0, 2.0};
    for (int round = 0; round < rounds; ++round) {
        for (const Song& song : songs) {
            const double bet =
                positional > 2 ? std::atof(args[2]) : betSeconds[std::size_t(round) % 2];
            audio.OpenFile(folder + "/" + song.name + ".mp3");
            // As a game does: the clip start drawn, moved past silence and levelled there.
            audio.SeekToClip(5.0 + round * 3.3, 25.0);
            waitMs(300);
            const double from = audio.Position();
            audio.LimitClip(bet);
            const auto play = Clock::now();
            audio.Play();
            Clip clip;
            clip.playCallMs = msBetween(play, Clock::now());
            waitMs(160);
            clip.nodeLatency = streamNodeLatency();
            clip.latencyMs = sinkLatencyMs();
            // The monitor has a block as soon as the sink mixed it, which is that much ahead
            // of when the sink plays it.
            const double mixedAheadMs = sinkLatencyMs("Sink");
            // The game's cut-off, as games::QuizGame runs it: the answer clock waits for the
            // first sample heard, its timer ticks every 100 ms, and the player cuts the clip
            // at the bet's seconds heard.
            games::AnswerClock answer;
            answer.SetLimit(int(bet));
            answer.Arm();
            // A clip that is never heard (a sink that ran dry for good) ends the wait too.
            const double giveUpMs = bet * 1000.0 + 5000.0;
            for (int tick = 1; answer.CurrentState() != games::AnswerClock::State::RanOut &&
                               msBetween(play, Clock::now()) < giveUpMs;
                 ++tick) {
                waitMs(std::max(1, int(tick * 100 - msBetween(play, Clock::now()))));
                if (answer.CurrentState() == games::AnswerClock::State::Waiting &&
                    audio.Position() > from) {
                    answer.Start(std::llround((audio.Position() - from) * 1000.0));
                }
                answer.Poll();
            }
            audio.PausePlay();
            waitMs(1000);
            audio.StopPlay();
            // The monitor's blocks may come a while later: wait until they cover the clip.
            const auto covered = play + std::chrono::milliseconds(int(bet * 1000) + 1500);
            for (int wait = 0; wait < 100 && recorder.frameAt(covered) > recorder.recorded();
                 ++wait) {
                waitMs(50);
            }

            Clock::time_point zero;
            const std::vector<float> x = recorder.frames(zero);
            const std::size_t playFrame = recorder.frameAt(play);
            const double threshold = std::pow(10.0, -40.0 / 20.0);
            const std::int64_t first = firstLoud(x, playFrame, threshold);
            const std::int64_t last = lastLoud(x, playFrame, threshold);
            if (first < 0 || last <= first) {
                std::printf("%s: nothing heard\n", song.name);
                firstNotes.push_back(1e6);
                continue;
            }
            clip.firstNoteMs =
                double(first - std::int64_t(playFrame)) * 1000.0 / kRate + mixedAheadMs;
            clip.heardSeconds = double(last - first) / kRate;
            clip.lufs = loudnessLufs(x, first, last);
            const std::int64_t edge = kRate * 5 / 1000;
            clip.startEdgeDb = highBandDb(x, first - edge, first + edge);
            clip.endEdgeDb = highBandDb(x, last - edge, last + edge);
            const std::int64_t middle = (first + last) / 2;
            clip.insideDb = highBandDb(x, middle - kRate / 4, middle + kRate / 4);
            std::printf("%-6s bet %.0f s: Play %5.1f ms, first note %6.1f ms, stream latency %7.1f "
                        "ms (sink %.1f)%s%s, heard %.3f s, %6.1f LUFS, above 8 kHz: start %6.1f, "
                        "end %6.1f, "
                        "inside %6.1f dBFS\n",
                        song.name, bet, clip.playCallMs, clip.firstNoteMs, clip.latencyMs,
                        mixedAheadMs, clip.nodeLatency.isEmpty() ? "" : " node.latency ",
                        qPrintable(clip.nodeLatency), clip.heardSeconds, clip.lufs,
                        clip.startEdgeDb, clip.endEdgeDb, clip.insideDb);
            firstNotes.push_back(clip.firstNoteMs);
            latencies.push_back(clip.latencyMs);
            betErrors.push_back(std::abs(clip.heardSeconds - bet) * 1000.0);
            if (std::isfinite(clip.lufs)) {
                loudness.push_back(clip.lufs); // a clip under 0.4 s has no gated loudness
            }
            worstEdgeOverInside = std::max({worstEdgeOverInside, clip.startEdgeDb - clip.insideDb,
                                            clip.endEdgeDb - clip.insideDb});
        }
    }
    std::printf("underruns: %d\n", audio.Underruns());
    const auto [low, high] = std::minmax_element(loudness.begin(), loudness.end());
    std::printf("stream latency 160 ms after Play: median %.1f ms\n", median(latencies));
    goals.atMost("Play to the first note heard (median)", median(firstNotes), 150.0, "ms");
    goals.atMost("Play to the first note heard (slowest)",
                 *std::max_element(firstNotes.begin(), firstNotes.end()), 250.0, "ms");
    goals.atMost("a bet's heard clip off its length (worst)",
                 *std::max_element(betErrors.begin(), betErrors.end()), 50.0, "ms");
    goals.atMost("loudness spread of the clips", loudness.empty() ? 99.0 : *high - *low, 2.0, "LU");
    goals.atMost("edges above 8 kHz over the clip's inside (worst)", worstEdgeOverInside, 0.0,
                 "dB");
    return goals.exitCode();
}
