#include "games/NameValidator.h"

#include "games/PlayerName.h"

namespace games {

QValidator::State StorableNameValidator::validate(QString& input, int&) const {
    return IsStorableName(input) ? Acceptable : Invalid;
}

} // namespace games
