// The high-score reader on any bytes: a table it accepts writes back to bytes that read as the
// same table, and ranking a score in it stays within the ten places.
#include "fuzz/FuzzFile.h"
#include "games/HighScoreTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<games::HighScoreTable> table = games::HighScoreTable::FromBytes(bytes);
    if (!table) {
        return 0;
    }
    const std::optional<games::HighScoreTable> again =
        games::HighScoreTable::FromBytes(table->ToBytes());
    FUZZ_CHECK(again && *again == *table);

    games::HighScoreTable ranked = *table;
    for (const std::int32_t score : {1, 1000, 2147483647}) {
        const int place = ranked.PlaceFor(score);
        FUZZ_CHECK(place >= -1 && place < games::HighScoreTable::kSize);
        ranked.Insert(place, QStringLiteral("Fuzz"), score);
        if (place >= 0) {
            FUZZ_CHECK(ranked.At(place).isNew && ranked.At(place).name == u"Fuzz");
        }
    }
    return 0;
}
