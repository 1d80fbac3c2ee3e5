#pragma once

#include <QString>

namespace host {

// The per-user settings store: one INI file per application under ~/.config/Quizotune/
// (Quizotune.ini, Temp.ini), a group per section.
QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
void SaveSetting(const QString& application, const QString& section, const QString& key,
                 const QString& value);

} // namespace host
