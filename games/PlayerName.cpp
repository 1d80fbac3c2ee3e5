#include "games/PlayerName.h"

#include "media/Windows1252.h"

#include <algorithm>

namespace games {

QString NameFromEntry(const QString& typed) {
    const QString name = typed.trimmed();
    return name.isEmpty() ? QStringLiteral("Blank") : name;
}

QString DefaultPlayerName(int player) {
    return QStringLiteral("Player %1").arg(player);
}

QString PlayerNameFromEntry(const QString& typed, int player) {
    const QString name = typed.trimmed().left(kMaxNameLength).trimmed();
    return name.isEmpty() ? DefaultPlayerName(player) : name;
}

QString PlayerNameOf(const QStringList& names, int player) {
    return player >= 1 && player <= names.size() ? names.at(player - 1) : DefaultPlayerName(player);
}

bool IsStorableName(const QString& text) {
    const bool controls = std::any_of(text.cbegin(), text.cend(),
                                      [](QChar c) { return c.category() == QChar::Other_Control; });
    return !controls && media::FitsWindows1252(text);
}

} // namespace games
