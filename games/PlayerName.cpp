#include "games/PlayerName.h"

#include "media/Windows1252.h"

#include <algorithm>

namespace games {

QString NameFromEntry(const QString& typed) {
    const QString name = typed.trimmed();
    return name.isEmpty() ? QStringLiteral("Blank") : name;
}

bool IsStorableName(const QString& text) {
    const bool controls = std::any_of(text.cbegin(), text.cend(),
                                      [](QChar c) { return c.category() == QChar::Other_Control; });
    return !controls && media::FitsWindows1252(text);
}

} // namespace games
