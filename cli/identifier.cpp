#include "cli/identifier.h"

#include <algorithm>

namespace cli {

namespace {

bool isWordCharacter(QChar ch) {
    const char16_t unit = ch.unicode();
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
           (unit >= u'0' && unit <= u'9') || unit == u'_';
}

bool startsWithDigit(const QString& text) {
    return !text.isEmpty() && text.front().unicode() >= u'0' && text.front().unicode() <= u'9';
}

} // namespace

QString cIdentifier(const QString& text) {
    QString name = text;
    for (QChar& ch : name) {
        if (!isWordCharacter(ch))
            ch = QLatin1Char('_');
    }
    if (name.isEmpty() || startsWithDigit(name))
        name.prepend(QLatin1Char('_'));
    return name;
}

bool isCIdentifier(const QString& text) {
    return !text.isEmpty() && !startsWithDigit(text) &&
           std::all_of(text.begin(), text.end(), isWordCharacter);
}

} // namespace cli
