#include "Settings.h"

#include <QDir>
#include <QSettings>

namespace {

// Named explicitly, so the values are found whatever the application object is called.
QSettings PelorinSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Pelorin"), QStringLiteral("Pelorin"));
}

}  // namespace

MachineProfile MachineProfileSetting() {
    const QSettings settings = PelorinSettings();
    MachineProfile profile;
    for (const ProfileSetting& setting : ProfileSettings)
        profile.*setting.Field = settings.value(QLatin1String(setting.Key), profile.*setting.Field).toBool();
    return profile;
}

QString DefaultFolder() {
    const QSettings settings = PelorinSettings();
    const QString folder = settings.value(QStringLiteral("DefaultFolder")).toString();
    return folder.isEmpty() ? QDir::homePath() : folder;
}
