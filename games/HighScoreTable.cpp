#include "games/HighScoreTable.h"

#include "media/Windows1252.h"

#include <QList>

namespace games {

namespace {

constexpr int kLinesPerEntry = 3;

// Splits off the next line at Position (without its CR LF or LF); nothing when the bytes
// have run out before the line began.
std::optional<QByteArray> NextLine(const QByteArray& bytes, qsizetype& position) {
    if (position >= bytes.size()) {
        return std::nullopt;
    }
    qsizetype end = bytes.indexOf('\n', position);
    const qsizetype next = end < 0 ? bytes.size() : end + 1;
    if (end < 0) {
        end = bytes.size();
    }
    if (end > position && bytes.at(end - 1) == '\r') {
        --end;
    }
    QByteArray line = bytes.mid(position, end - position);
    position = next;
    return line;
}

std::optional<std::uint32_t> DecimalValue(const QByteArray& text) {
    const QByteArray digits = text.trimmed();
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok);
    if (!ok || digits.startsWith('+') || value > 0xFFFFFFFFu) {
        return std::nullopt;
    }
    return std::uint32_t(value);
}

} // namespace

int HighScoreTable::PlaceFor(std::int32_t score) const {
    for (int index = 0; index < kSize; ++index) {
        if (ScoreValue(At(index).scoreText) < score) {
            return index;
        }
    }
    return -1;
}

void HighScoreTable::Insert(int index, const QString& name, std::int32_t score) {
    if (index < 0 || index >= kSize) {
        return;
    }
    for (int moved = kSize - 1; moved > index; --moved) {
        mEntries[std::size_t(moved)] = mEntries[std::size_t(moved - 1)];
    }
    mEntries[std::size_t(index)] = {name, QString::number(score), true};
}

std::optional<HighScoreTable> HighScoreTable::FromBytes(const QByteArray& bytes) {
    HighScoreTable table;
    qsizetype position = 0;
    for (HighScoreEntry& entry : table.mEntries) {
        std::optional<QByteArray> lines[kLinesPerEntry];
        for (auto& line : lines) {
            line = NextLine(bytes, position);
            if (!line) {
                return std::nullopt;
            }
        }
        const std::optional<std::uint32_t> check = DecimalValue(*lines[2]);
        if (!check || *check != EntryCheck(*lines[0] + *lines[1])) {
            return std::nullopt;
        }
        entry = {media::FromWindows1252(*lines[0]), media::FromWindows1252(*lines[1]), false};
    }
    return table;
}

QByteArray HighScoreTable::ToBytes() const {
    QByteArray bytes;
    for (const HighScoreEntry& entry : mEntries) {
        const QByteArray name = media::ToWindows1252(entry.name);
        const QByteArray score = media::ToWindows1252(entry.scoreText);
        bytes +=
            name + "\r\n" + score + "\r\n" + QByteArray::number(EntryCheck(name + score)) + "\r\n";
    }
    return bytes;
}

std::uint32_t HighScoreTable::EntryCheck(QByteArrayView text) {
    std::uint32_t sum = 0;
    for (const char character : text) {
        sum += std::uint8_t(character);
        if (sum > kCheckThreshold) {
            sum -= kCheckAmount;
        }
    }
    return sum;
}

std::int64_t HighScoreTable::ScoreValue(const QString& scoreText) {
    bool ok = false;
    const qlonglong value = scoreText.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

} // namespace games
