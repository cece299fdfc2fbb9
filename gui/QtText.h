#pragma once
// The run's UTF-16 texts as Qt strings, and back; both are UTF-16, so nothing is re-encoded.

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

inline QString ToQString(std::u16string_view text) {
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

inline QStringList ToQStringList(const std::vector<std::u16string>& lines) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::u16string& line : lines) list.append(ToQString(line));
    return list;
}
