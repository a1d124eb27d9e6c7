// An empty program on Qt Core and Qt Gui, for convert_bench: what starting a process that loads
// the libraries `tessarin convert` needs costs by itself.
#include <QCoreApplication>
#include <QImage>

int main(int argc, char** argv) {
    const QCoreApplication app(argc, argv);
    return QImage(1, 1, QImage::Format_Mono).isNull() ? 1 : 0;
}
