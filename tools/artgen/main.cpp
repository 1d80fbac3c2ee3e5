// quizotune-artgen: draws every bitmap of the program into a folder.
//   quizotune-artgen OUTPUT_FOLDER [--contact-sheet FILE.png]
//   quizotune-artgen --theme-icons FOLDER   (the icon as FOLDER/NxN/apps/quizotune.png)
// It draws off-screen (QT_QPA_PLATFORM defaults to offscreen), so it runs without a display.

#include "tools/artgen/ContactSheet.h"
#include "tools/artgen/Picture.h"

#include <QDir>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace {

bool Save(const artgen::Picture& picture, const QDir& folder) {
    const QString path = folder.filePath(picture.fileName);
    if (picture.kind == artgen::Picture::Kind::Icon) {
        return picture.image.save(path, "PNG");
    }
    // The program reads these as 24-bit bitmaps.
    return picture.image.convertToFormat(QImage::Format_RGB888).save(path, "BMP");
}

int Usage() {
    std::fprintf(stderr, "usage: quizotune-artgen OUTPUT_FOLDER [--contact-sheet FILE.png]\n"
                         "       quizotune-artgen --theme-icons FOLDER\n");
    return 2;
}

// The sizes of the hicolor theme a desktop looks up an application's icon in.
constexpr int kThemeIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

int SaveThemeIcons(const QString& folder) {
    for (const int size : kThemeIconSizes) {
        const QString sized = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        const QString path = sized + QStringLiteral("/quizotune.png");
        if (!QDir().mkpath(sized) || !artgen::DrawThemeIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "quizotune-artgen: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The generator never shows a window, so it needs no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (!args.isEmpty() && args.first() == QLatin1String("--theme-icons")) {
        return args.size() == 2 ? SaveThemeIcons(args.at(1)) : Usage();
    }
    QString sheetPath;
    const qsizetype sheetFlag = args.indexOf(QStringLiteral("--contact-sheet"));
    if (sheetFlag >= 0) {
        if (sheetFlag + 1 >= args.size()) {
            return Usage();
        }
        sheetPath = args.at(sheetFlag + 1);
        args.remove(sheetFlag, 2);
    }
    // Any other option (--help among them) is not a folder to fill.
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        return Usage();
    }
    QDir folder(args.first());
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "quizotune-artgen: cannot make %s\n", qPrintable(folder.path()));
        return 1;
    }

    const artgen::Pictures pictures = artgen::DrawAllPictures();
    for (const artgen::Picture& picture : pictures) {
        if (!Save(picture, folder)) {
            std::fprintf(stderr, "quizotune-artgen: cannot write %s\n",
                         qPrintable(folder.filePath(picture.fileName)));
            return 1;
        }
    }
    if (!sheetPath.isEmpty() && !artgen::DrawContactSheet(pictures).save(sheetPath, "PNG")) {
        std::fprintf(stderr, "quizotune-artgen: cannot write %s\n", qPrintable(sheetPath));
        return 1;
    }
    return 0;
}
