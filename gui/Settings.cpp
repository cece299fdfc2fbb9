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
    profile.StartsAbsolute = settings.value(QStringLiteral("StartsAbsolute"), profile.StartsAbsolute).toBool();
    profile.ToolChangeKeepsMode =
        settings.value(QStringLiteral("ToolChangeKeepsMode"), profile.ToolChangeKeepsMode).toBool();
    profile.ToolWordCallsMacro = settings.value(QStringLiteral("ToolWordCallsMacro"), profile.ToolWordCallsMacro).toBool();
    profile.IncrementalStart = settings.value(QStringLiteral("IncrementalStart"), profile.IncrementalStart).toBool();
    profile.RotaryAxesLinear = settings.value(QStringLiteral("RotaryAxesLinear"), profile.RotaryAxesLinear).toBool();
    profile.LeastIncrementInput =
        settings.value(QStringLiteral("LeastIncrementInput"), profile.LeastIncrementInput).toBool();
    return profile;
}

QString DefaultFolder() {
    const QSettings settings = PelorinSettings();
    const QString folder = settings.value(QStringLiteral("DefaultFolder")).toString();
    return folder.isEmpty() ? QDir::homePath() : folder;
}
