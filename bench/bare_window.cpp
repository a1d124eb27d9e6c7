// The start-up baseline: an empty Qt window with Tessarin's caption and client size, shown
// centred, so startup_bench can tell what the window adds to what Qt itself costs.

#include <QApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tessarin"));
    window.resize(742, 373);
    const QRect desktop = window.screen()->geometry();
    window.move(desktop.center() - window.rect().center());
    window.show();
    return app.exec();
}
