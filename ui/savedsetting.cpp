/*
 * Stores a string under a key in the user's native settings, through a QSettings object made
 * afresh for each call.
 */
#include "ui/savedsetting.h"

#include <QFile>
#include <QSettings>
#include <cstdio>

namespace {

QSettings settings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tessarin"),
                     QStringLiteral("tessarin"));
}

} // namespace

QString SavedSetting::value() const {
    return settings().value(QLatin1String(m_key)).toString();
}

void SavedSetting::setValue(const QString& value) {
    QSettings saved = settings();
    saved.setValue(QLatin1String(m_key), value);
    // sync() writes to the file now, so that status() can tell whether the value got there.
    saved.sync();
    if (saved.status() == QSettings::NoError || m_failureReported)
        return;
    m_failureReported = true;
    std::fprintf(stderr, "tessarin: %s: cannot save %s; it holds until Tessarin closes\n",
                 QFile::encodeName(saved.fileName()).constData(), m_what);
}
