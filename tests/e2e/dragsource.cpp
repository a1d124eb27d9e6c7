// Another program to drag from: a Qt text editor holding the text of the file named by its
// argument, titled "drag source", at the top left of the screen. A drag of its selection
// proposes a move, as any editor's does.

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QPlainTextEdit editor;
    editor.setPlainText(QString::fromUtf8(file.readAll()));
    editor.setWindowTitle(QStringLiteral("drag source"));
    editor.setGeometry(0, 0, 420, 120);
    editor.show();
    return app.exec();
}
