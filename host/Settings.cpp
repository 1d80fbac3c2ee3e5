#include "host/Settings.h"

#include <QSettings>

namespace host {

namespace {

QString KeyPath(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}

} // namespace

QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& defaultValue) {
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quizotune"),
                    application);
    return store.value(KeyPath(section, key), defaultValue).toString();
}

void SaveSetting(const QString& application, const QString& section, const QString& key,
                 const QString& value) {
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quizotune"),
                    application);
    store.setValue(KeyPath(section, key), value);
}

} // namespace host
