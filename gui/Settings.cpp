#include "Settings.h"

#include <QDir>
#include <QSettings>

#include "TextFile.h"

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

QString EncodingSetting() {
    const QString encoding = PelorinSettings().value(QStringLiteral("Encoding")).toString().trimmed();
    return encoding.isEmpty() ? QString::fromLatin1(DefaultCodePage) : encoding;
}

void SetEncodingSetting(const QString& encoding) { PelorinSettings().setValue(QStringLiteral("Encoding"), encoding); }

QString LanguageSetting() { return PelorinSettings().value(QStringLiteral("Language")).toString(); }
void SetLanguageSetting(const QString& language) {
    if (language.isEmpty()) PelorinSettings().remove(QStringLiteral("Language"));
    else PelorinSettings().setValue(QStringLiteral("Language"), language);
}

QStringList OfferedEncodings() {
    return {QString::fromLatin1(DefaultCodePage), QStringLiteral("UTF-8"), QStringLiteral("EUC-JP"),
            QStringLiteral("CP1252")};
}

QByteArray WindowGeometrySetting() { return PelorinSettings().value(QStringLiteral("WindowGeometry")).toByteArray(); }

void SetWindowGeometrySetting(const QByteArray& geometry) {
    PelorinSettings().setValue(QStringLiteral("WindowGeometry"), geometry);
}

QStringList RecentFiles() { return PelorinSettings().value(QStringLiteral("RecentFiles")).toStringList(); }

void AddRecentFile(const QString& path) {
    QSettings settings = PelorinSettings();
    QStringList files = settings.value(QStringLiteral("RecentFiles")).toStringList();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > RecentFileCount) files.removeLast();
    settings.setValue(QStringLiteral("RecentFiles"), files);
}
