#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace games {

struct HighScoreEntry {
    QString name = QStringLiteral("Blank");
    QString scoreText = QStringLiteral("0"); // decimal digits, compared by their value
    bool isNew = false;                      // added during this check: drawn highlighted

    friend bool operator==(const HighScoreEntry&, const HighScoreEntry&) = default;
};

// A game's high-score table of ten entries, first place first, and its file: 30 lines ended by
// CR LF, three per entry (name, score, check value), one byte per character (Windows-1252, as
// the program's other text files).
class HighScoreTable {
public:
    static constexpr int kSize = 10;

    // Every entry "Blank" with score "0".
    HighScoreTable() = default;

    const HighScoreEntry& At(int index) const { return mEntries.at(std::size_t(index)); }

    // The place a new score earns: the first entry scoring lower, or -1 when none does, so a
    // score equal to an entry goes below it and a score of 0 never enters.
    int PlaceFor(std::int32_t score) const;
    // Puts a new entry at Index; the entries from there move down one place with their marks,
    // and the last drops out.
    void Insert(int index, const QString& name, std::int32_t score);

    // The table a file holds, or nothing when it is short or an entry's check value does not
    // match (an edited file). Lines may end in CR LF or a lone LF; lines past 30 are ignored.
    static std::optional<HighScoreTable> FromBytes(const QByteArray& bytes);
    QByteArray ToBytes() const;

    // The check value of an entry: a running sum of the bytes of name and score text, taken
    // down by kCheckAmount whenever it passes kCheckThreshold (65521 for both: the value stays
    // at most 65521 and is the sum modulo that prime, 65521 standing for 0, so a changed digit
    // always shows).
    static constexpr std::uint32_t kCheckThreshold = 65521;
    static constexpr std::uint32_t kCheckAmount = 65521;
    static std::uint32_t EntryCheck(QByteArrayView text);

    // The numeric value of a score text: its digits, 0 when it holds none.
    static std::int64_t ScoreValue(const QString& scoreText);

    friend bool operator==(const HighScoreTable&, const HighScoreTable&) = default;

private:
    std::array<HighScoreEntry, kSize> mEntries;
};

} // namespace games
