// An empty program on Qt Core alone, for font_bench: what starting a process that loads Qt Core
// costs by itself.
#include <QCoreApplication>

int main(int argc, char** argv) {
    const QCoreApplication app(argc, argv);
    return QCoreApplication::arguments().isEmpty() ? 1 : 0;
}
