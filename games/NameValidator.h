#pragma once

#include <QValidator>

namespace games {

// A name box takes only what the high-score file can keep (IsStorableName).
class StorableNameValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override;
};

} // namespace games
