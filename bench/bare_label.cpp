// The second start-up baseline: bare_window with one label. Its first frame pays for what any
// window with text pays, Qt's font set-up (fontconfig, the font database, FreeType), so
// startup_bench can tell that cost from what Tessarin's own window adds.

#include <QApplication>
#include <QLabel>
#include <QRect>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tessarin"));
    window.resize(742, 373);
    // Away from the column 4 pixels from the left edge that startup_bench reads back.
    auto* label = new QLabel(QStringLiteral("by Brennick"), &window);
    label->move(673, 352);
    const QRect desktop = window.screen()->geometry();
    window.move(desktop.center() - window.rect().center());
    window.show();
    return app.exec();
}
