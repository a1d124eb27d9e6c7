#include "toolkit/application.h"

#include <QFile>
#include <QFontDatabase>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings the tests write stay in a folder of their own, and a developer's own settings
    // never reach a test.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QLocale::setDefault(QLocale::c());
    toolkit::Application app(argc, argv);
    app.initialize();
    // The window's font, as the program registers it: a test that measures text measures it in
    // that font, whatever fonts the machine has.
    if (QFile::exists(QStringLiteral(TESSARIN_LAYOUT_FONT)))
        QFontDatabase::addApplicationFont(QStringLiteral(TESSARIN_LAYOUT_FONT));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
