/*
 * Reads and writes text settings through a QSettings object opened anew for each call, so no state
 * is held here between calls. Both directions build the same path, so a saved value is found
 * again.
 */
#include "host/Settings.h"

#include <QSettings>

namespace host {

namespace {

QString keyPath(const QString& section, const QString& key) {
    // QSettings takes the part before the slash as the INI group: "Window" and "Left" give Left
    // under [Window].
    return section + QLatin1Char('/') + key;
}

} // namespace

QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& defaultValue) {
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quizotune"),
                    application);
    return store.value(keyPath(section, key), defaultValue).toString();
}

void SaveSetting(const QString& application, const QString& section, const QString& key,
                 const QString& value) {
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quizotune"),
                    application);
    store.setValue(keyPath(section, key), value);
}

} // namespace host
