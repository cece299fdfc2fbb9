#include "Settings.h"

#include <QDir>
#include <QSettings>

QString DefaultFolder() {
    // Named explicitly, so the value is found whatever the application object is called.
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Pelorin"),
                             QStringLiteral("Pelorin"));
    const QString folder = settings.value(QStringLiteral("DefaultFolder")).toString();
    return folder.isEmpty() ? QDir::homePath() : folder;
}
