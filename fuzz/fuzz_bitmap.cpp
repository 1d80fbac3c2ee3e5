// The loader of the program's pictures (Images/) on any file: it gives a picture or ends the
// program through FatalFileError, and a loaded picture of any size is masked and drawn
// masked, the way the buttons use one, within the surfaces' bounds.
#include "fuzz/FuzzFile.h"
#include "host/Interaction.h"
#include "host/ProgramFolder.h"
#include "ui/ApiDraw.h"
#include "ui/Surface.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <stdexcept>

namespace {

struct Ended : std::exception {};

// The person at the machine: answers every message box, and ending the program throws so the
// next input can run.
class Unattended final : public host::Interaction {
public:
    int MessageBox(const QString&, int, const QString&) override { return host::vbOK; }
    host::FileSelection OpenFiles(const host::OpenFileRequest&) override { return {}; }
    QString SaveFileName(const QString&, const host::FileFilter&, const QString&) override {
        return {};
    }
    std::optional<std::uint32_t> PickColor(host::ColorRequest&) override { return {}; }
    QString BrowseForFolder(QWidget*, const QString&, const QString&) override { return {}; }
    double SecondsSinceMidnight() override { return 0; }
    std::int64_t MonotonicMilliseconds() override { return 0; }
    [[noreturn]] void ExitProgram(int code) override {
        FUZZ_CHECK(code == 1);
        throw Ended();
    }
};

// The picture's file under a program folder of its own, beside the input file.
struct Program {
    QString folder;
    QString picture;
};

Program& program() {
    static Program made = [] {
        static const fuzz::InputFile input;
        Program p{QString::fromLocal8Bit(input.path()) + QStringLiteral(".program"), {}};
        QDir().mkpath(p.folder + QStringLiteral("/Images"));
        p.picture = p.folder + QStringLiteral("/Images/Fuzz.bmp");
        host::SetProgramFolder(p.folder);
        host::SetInteraction(std::make_unique<Unattended>());
        return p;
    }();
    return made;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    // What the loader says of each refused picture (FatalFileError, Qt's image readers) would
    // fill the log at hundreds of runs a second. libFuzzer and the sanitizers write to
    // descriptor 2 directly, so only the C stream and Qt's messages are sent elsewhere.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    if (FILE* quiet = std::fopen("/dev/null", "w")) {
        stderr = quiet;
    }
    std::atexit([] { QDir(program().folder).removeRecursively(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Program& where = program();
    QFile file(where.picture);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    file.close();

    QImage picture;
    try {
        picture = c_Surface::LoadBitmap(QStringLiteral("Images\\FUZZ.BMP"));
    } catch (const Ended&) {
        return 0;
    }
    FUZZ_CHECK(!picture.isNull());

    // Surfaces smaller and larger than the picture, as a button's image, mask and target.
    const int width = picture.width();
    const int height = picture.height();
    c_Surface surfaces;
    const std::uint32_t image = surfaces.CreateSurface(0, qMin(width, 64) + 1, qMin(height, 64),
                                                       QStringLiteral("\\Images\\Fuzz.bmp"));
    const std::uint32_t mask = surfaces.CreateSurface(0, qMin(width, 64), qMin(height, 64) + 1,
                                                      QStringLiteral("Images/fuzz.bmp"));
    const std::uint32_t target = surfaces.CreateSurface(0, 48, 48, QString());
    FUZZ_CHECK(image != 0 && mask != 0 && target != 0);
    surfaces.CreateMask(1, 0, ui::kWhite, 0);
    surfaces.CreateMask(0, 0, 0, 0);
    ApiDraw::DrawMasked(target, -3, 5, width, height, image, 1, 0, mask, 0, 1);
    FUZZ_CHECK(ApiDraw::GetPixel(target, 47, 47) != ui::kInvalidColor);
    return 0;
}
