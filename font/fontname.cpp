/*
 * Builds a font's default name from its file name and a size, where a size in points wins over one
 * in pixels.
 */
#include "font/fontname.h"

#include "font/face.h"

#include <QFileInfo>

namespace font {

QString defaultFontName(const QString& fontFile, std::optional<double> points, int pixels) {
    QString base = QFileInfo(fontFile).fileName();
    if (base.endsWith(QLatin1String(".gz"), Qt::CaseInsensitive))
        base.chop(3);
    // Only the last dot counts, and one at the very start stays, so ".hidden" keeps its whole
    // name.
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        base.truncate(dot);
    QString size;
    if (points)
        size = QString::fromStdString(pointsText(*points)) + QStringLiteral("pt");
    else if (pixels > 0)
        size = QString::number(pixels) + QStringLiteral("px");
    if (!size.isEmpty() && !base.isEmpty() && base.back().isDigit())
        base += QLatin1Char('_');
    return base + size;
}

} // namespace font
