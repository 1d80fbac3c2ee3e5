#include "games/GameRules.h"

#include "host/Random.h"
#include "host/Rounding.h"
#include "media/Playlist.h"
#include "media/SongPath.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace games {

namespace {

struct Bet {
    int seconds;
    qint32 points;
    const char* caption;
};

constexpr std::array<Bet, 4> kBets = {{
    {1, 140000, "1 Second, 140,000 Points"},
    {2, 70000, "2 Seconds, 70,000 Points"},
    {3, 35000, "3 Seconds, 35,000 Points"},
    {5, 25000, "5 Seconds, 25,000 Points"},
}};

const Bet* BetOf(int button) {
    return button >= 1 && button <= 4 ? &kBets[std::size_t(button - 1)] : nullptr;
}

// The whole part of (End - t) x Factor, with End - t held in single precision first.
qint32 StepPoints(int end, float elapsed, int factor) {
    const float left = float(double(end) - double(elapsed));
    return qint32(std::floor(double(left) * factor));
}

QString PathKey(const QByteArray& path) {
    return media::PathText(path).toCaseFolded();
}

} // namespace

qint32 AnswerPoints(float elapsed) {
    elapsed = std::max(elapsed, 0.0f);
    const int whole = int(std::floor(elapsed));
    if (whole <= 4) {
        return StepPoints(6, elapsed, 20000);
    }
    if (whole <= 9) {
        return StepPoints(10, elapsed, 3000);
    }
    if (whole <= 14) {
        return StepPoints(15, elapsed, 250);
    }
    return whole <= 25 ? 200 : 100;
}

int BetSeconds(int button) {
    const Bet* bet = BetOf(button);
    return bet ? bet->seconds : 0;
}

qint32 BetPoints(int button) {
    const Bet* bet = BetOf(button);
    return bet ? bet->points : 0;
}

QString BetCaption(int button) {
    const Bet* bet = BetOf(button);
    return bet ? QString::fromLatin1(bet->caption) : QString();
}

double ClipStart(double length, host::Random& random) {
    if (!(length > kClipSeconds)) {
        return 0.0;
    }
    return (length - kClipSeconds) * random.Rnd();
}

std::array<int, 4> DrawWrongSongs(const c_M3U& playlist, const QByteArray& song,
                                  host::Random& random,
                                  const std::function<QString(const QByteArray&)>& titleOf) {
    const QString right = media::PathText(song); // as FileName gives it
    QSet<QString> offered;                       // the titles on the buttons so far, case folded
    if (titleOf) {
        offered.insert(titleOf(song).toCaseFolded());
    }
    std::array<int, 4> chosen{};
    for (std::size_t slot = 0; slot < chosen.size(); ++slot) {
        QSet<int> turnedAway;
        for (;;) {
            const int candidate = random.Index(playlist.Count() - 1);
            const bool same =
                QString::compare(playlist.FileName(candidate), right, Qt::CaseInsensitive) == 0;
            const bool taken = std::find(chosen.begin(), chosen.begin() + slot, candidate) !=
                               chosen.begin() + slot;
            if (same || taken) {
                turnedAway.insert(candidate);
                continue;
            }
            QString title;
            if (titleOf && turnedAway.size() < playlist.Count()) {
                title = titleOf(playlist.NativeFileName(candidate)).toCaseFolded();
                if (offered.contains(title)) {
                    turnedAway.insert(candidate);
                    continue;
                }
            }
            offered.insert(title);
            chosen[slot] = candidate;
            break;
        }
    }
    return chosen;
}

int DrawCorrectChoice(host::Random& random) {
    return random.Index(3);
}

std::pair<int, int> DrawHintChoices(int correct, host::Random& random) {
    int first = correct;
    while (first == correct) {
        first = random.Index(3);
    }
    int second = correct;
    while (second == correct || second == first) {
        second = random.Index(3);
    }
    return {first, second};
}

bool HasDistinctSongs(const c_M3U& playlist, int needed) {
    QSet<QString> seen;
    for (int i = 0; i < playlist.Count() && seen.size() < needed; ++i) {
        seen.insert(PathKey(playlist.NativeFileName(i)));
    }
    return seen.size() >= needed;
}

ScatteredWord DrawScatteredWord(host::Random& random) {
    ScatteredWord word{};
    word.points = 14 + 58 * random.Rnd();
    const int red = host::RoundToInt(100 * random.Rnd());
    const int green = host::RoundToInt(100 * random.Rnd());
    const int blue = host::RoundToInt(100 * random.Rnd());
    word.color = ui::RGB(red, green, blue);
    word.left = 800 * random.Rnd() - 100;
    word.top = 500 * random.Rnd() + 100;
    return word;
}

QString PlayerOutcome(int players, int player, const QString& outcome) {
    if (players == 1) {
        return QStringLiteral("You are %1!").arg(outcome);
    }
    return QStringLiteral("Player %1 is %2!").arg(player).arg(outcome);
}

QString HintCaption() {
    // Grouped in threes with commas, as the bets' points are, whatever the desktop's language.
    const QString cost = QLocale(QLocale::English, QLocale::UnitedStates).toString(kHintCost);
    return QStringLiteral("Hint \u2212") + cost;
}

QString AnsweredIn(int wholeSeconds) {
    if (wholeSeconds <= 1) {
        return QStringLiteral("Wow, Did it in 1 second");
    }
    return QStringLiteral("You answered in %1 Seconds").arg(wholeSeconds);
}

QString FormatAnswerTime(double seconds, const QLocale& locale) {
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = plain.toString(std::max(seconds, 0.0), 'f', 2);
    const int separator = text.indexOf(plain.decimalPoint());
    for (int digits = separator < 0 ? int(text.size()) : separator; digits < 2; ++digits) {
        text.prepend(plain.zeroDigit());
    }
    return text;
}

} // namespace games
