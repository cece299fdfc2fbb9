#include "WindowLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>
#include <vector>

namespace {

std::vector<std::unique_ptr<QTranslator>>& Installed() {
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

// A translation that is not there leaves the texts as they are written.
void Install(const QString& name, const QString& folder) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(name, folder)) return;
    QCoreApplication::installTranslator(translator.get());
    Installed().push_back(std::move(translator));
}

}  // namespace

void InstallWindowLanguage(Language language) {
    RemoveWindowTranslations();
    SetMessageLanguage(language);
    switch (language) {
    case Language::English: Install(QStringLiteral("pelorin_en"), QStringLiteral(":/translations")); break;
    case Language::Japanese:
        Install(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        break;
    }
}

void RemoveWindowTranslations() {
    for (const auto& translator : Installed()) QCoreApplication::removeTranslator(translator.get());
    Installed().clear();
}
