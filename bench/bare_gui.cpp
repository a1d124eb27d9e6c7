// An empty program on Qt Core and Qt Gui, for convert_bench: what starting a process that loads
// the libraries `tessarin convert` needs costs by itself. Given an image file, it reads it too,
// as `tessarin convert` of that one image does.
#include <QCoreApplication>
#include <QImage>
#include <QStringList>

int main(int argc, char** argv) {
    const QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1)
        return QImage(arguments.at(1)).isNull() ? 1 : 0;
    return QImage(1, 1, QImage::Format_Mono).isNull() ? 1 : 0;
}
