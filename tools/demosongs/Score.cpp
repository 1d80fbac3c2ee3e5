#include "Score.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace demosongs {

namespace {

// Lengths are summed as doubles, and ten notes of 0.1 beat do not add up to exactly 1, so bar
// lengths are compared with this tolerance, in beats.
constexpr double kEpsilon = 1e-6;

[[noreturn]] void Fail(std::string_view what, std::string_view token) {
    throw std::invalid_argument(std::string(what) + " \"" + std::string(token) + "\"");
}

// Words separated by spaces; a bar line is a word of its own even where it touches another.
std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (i < text.size()) {
        if (isSpace(text[i])) {
            ++i;
            continue;
        }
        if (text[i] == '|') {
            tokens.push_back(text.substr(i++, 1));
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !isSpace(text[end]) && text[end] != '|') {
            ++end;
        }
        tokens.push_back(text.substr(i, end - i));
        i = end;
    }
    return tokens;
}

// Pitch class of a letter with its accidentals; Length tells how many characters it took.
int PitchClass(std::string_view text, std::size_t& length) {
    static constexpr int kLetters[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (text.empty() || text[0] < 'A' || text[0] > 'G') {
        Fail("not a note name:", text);
    }
    int pc = kLetters[text[0] - 'A'];
    length = 1;
    while (length < text.size() && (text[length] == '#' || text[length] == 'b') && length < 3) {
        pc += text[length] == '#' ? 1 : -1;
        ++length;
    }
    return pc;
}

double ParseBeats(std::string_view text, std::string_view token) {
    double value = 0;
    std::string copy(text);
    if (copy.starts_with('.')) {
        copy.insert(copy.begin(), '0');
    }
    const auto [end, error] = std::from_chars(copy.data(), copy.data() + copy.size(), value);
    if (error != std::errc() || end != copy.data() + copy.size() || !(value > 0)) {
        Fail("bad length in", token);
    }
    return value;
}

} // namespace

int ParsePitch(std::string_view name) {
    std::size_t length = 0;
    const int pc = PitchClass(name, length);
    const std::string_view octaveText = name.substr(length);
    int octave = 0;
    const auto [end, error] =
        std::from_chars(octaveText.data(), octaveText.data() + octaveText.size(), octave);
    if (octaveText.empty() || error != std::errc() ||
        end != octaveText.data() + octaveText.size() || octave < 0 || octave > 8) {
        Fail("bad octave in", name);
    }
    return (octave + 1) * 12 + pc;
}

Melody ParseMelody(std::string_view text, int beatsPerBar) {
    std::vector<std::vector<Note>> bars(1);
    std::vector<double> lengths(1, 0.0);
    Note* tiedFrom = nullptr;
    for (const std::string_view token : Split(text)) {
        if (token == "|") {
            bars.emplace_back();
            lengths.push_back(0.0);
            continue;
        }
        std::string_view body = token;
        const bool tie = body.ends_with('~');
        if (tie) {
            body.remove_suffix(1);
        }
        const std::size_t colon = body.find(':');
        const double beats =
            colon == std::string_view::npos ? 1.0 : ParseBeats(body.substr(colon + 1), token);
        const std::string_view pitch = body.substr(0, colon);
        const double start = lengths.back();
        lengths.back() += beats;
        if (lengths.back() > beatsPerBar + kEpsilon) {
            Fail("bar too long at", token);
        }
        if (pitch == "r") {
            if (tiedFrom || tie) {
                Fail("a rest cannot be tied:", token);
            }
            continue;
        }
        const int midi = ParsePitch(pitch);
        if (tiedFrom) {
            if (tiedFrom->midi != midi) {
                Fail("tie to another pitch at", token);
            }
            tiedFrom->beats += beats;
        } else {
            bars.back().push_back({start, beats, midi});
        }
        // The pointer stays valid: a tie may cross a bar line, which adds a new vector to bars
        // but never moves the notes of an earlier one.
        tiedFrom = tie ? (tiedFrom ? tiedFrom : &bars.back().back()) : nullptr;
    }
    if (tiedFrom) {
        throw std::invalid_argument("the last note is tied to nothing");
    }
    if (bars.size() < 2) {
        throw std::invalid_argument("a tune needs at least two bars");
    }

    Melody melody;
    const bool pickup = lengths.front() < beatsPerBar - kEpsilon;
    std::size_t first = 0;
    if (pickup) {
        melody.pickupBeats = lengths.front();
        for (Note note : bars.front()) {
            note.start -= melody.pickupBeats;
            melody.pickup.push_back(note);
        }
        first = 1;
    }
    for (std::size_t i = first; i < bars.size(); ++i) {
        const bool last = i + 1 == bars.size();
        if (!last && std::abs(lengths[i] - beatsPerBar) > kEpsilon) {
            throw std::invalid_argument("bar " + std::to_string(i + 1 - first) + " holds " +
                                        std::to_string(lengths[i]) + " beats");
        }
        if (lengths[i] < kEpsilon) {
            throw std::invalid_argument("empty bar " + std::to_string(i + 1 - first));
        }
        melody.bars.push_back(bars[i]);
    }
    melody.lastBarBeats = lengths.back();
    if (pickup && melody.lastBarBeats + melody.pickupBeats > beatsPerBar + kEpsilon) {
        throw std::invalid_argument("the last bar leaves no room for the pick-up");
    }
    return melody;
}

Chord ParseChordSymbol(std::string_view symbol) {
    Chord chord;
    if (symbol == "-") {
        return chord;
    }
    std::size_t length = 0;
    chord.root = (PitchClass(symbol, length) + 12) % 12;
    std::string_view rest = symbol.substr(length);
    const std::size_t slash = rest.find('/');
    if (slash != std::string_view::npos) {
        std::size_t bassLength = 0;
        const std::string_view bass = rest.substr(slash + 1);
        chord.bass = (PitchClass(bass, bassLength) + 12) % 12;
        if (bassLength != bass.size()) {
            Fail("bad bass note in", symbol);
        }
        rest = rest.substr(0, slash);
    } else {
        chord.bass = chord.root;
    }
    struct Quality {
        std::string_view name;
        std::vector<int> intervals;
    };
    static const Quality kQualities[] = {
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},    {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"dim", {0, 3, 6}},  {"aug", {0, 4, 8}},   {"+", {0, 4, 8}},
        {"sus4", {0, 5, 7}},     {"sus2", {0, 2, 7}}, {"6", {0, 4, 7, 9}},  {"m6", {0, 3, 7, 9}},
    };
    for (const Quality& quality : kQualities) {
        if (quality.name == rest) {
            chord.intervals = quality.intervals;
            return chord;
        }
    }
    Fail("unknown chord", symbol);
}

int DiatonicThirdBelow(int midi, int tonic, bool minor) {
    static constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
    static constexpr int kMinor[] = {0, 2, 3, 5, 7, 8, 10};
    const auto inScale = [&](int note) {
        const int degree = ((note - tonic) % 12 + 12) % 12;
        for (const int step : minor ? kMinor : kMajor) {
            if (step == degree) {
                return true;
            }
        }
        return false;
    };
    // In a diatonic scale exactly one of the two thirds below a scale note is in the scale.
    const int first = inScale(midi) ? 3 : 4;
    const int second = 7 - first;
    if (inScale(midi - first)) {
        return midi - first;
    }
    return inScale(midi - second) ? midi - second : midi - 3;
}

std::vector<std::vector<Chord>> ParseChords(std::string_view text, int beatsPerBar) {
    std::vector<std::vector<Chord>> bars(1);
    for (const std::string_view token : Split(text)) {
        if (token == "|") {
            bars.emplace_back();
            continue;
        }
        const std::size_t colon = token.find(':');
        Chord chord = ParseChordSymbol(token.substr(0, colon));
        chord.beats =
            colon == std::string_view::npos ? 0 : ParseBeats(token.substr(colon + 1), token);
        bars.back().push_back(chord);
    }
    for (std::size_t i = 0; i < bars.size(); ++i) {
        std::vector<Chord>& bar = bars[i];
        if (bar.empty()) {
            throw std::invalid_argument("no chord in bar " + std::to_string(i + 1));
        }
        double given = 0;
        int shared = 0;
        for (const Chord& chord : bar) {
            given += chord.beats;
            shared += chord.beats == 0 ? 1 : 0;
        }
        const double share = shared > 0 ? (beatsPerBar - given) / shared : 0;
        double start = 0;
        for (Chord& chord : bar) {
            if (chord.beats == 0) {
                chord.beats = share;
            }
            chord.start = start;
            start += chord.beats;
        }
        if (std::abs(start - beatsPerBar) > kEpsilon || (shared > 0 && share <= 0)) {
            throw std::invalid_argument("chords of bar " + std::to_string(i + 1) +
                                        " do not fill it");
        }
    }
    return bars;
}

} // namespace demosongs
