#include "host/QtInteraction.h"

#include <QApplication>
#include <QColorDialog>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

namespace host {

namespace {

// Every letter of a pattern as a class of both cases ("*.mp3" -> "*.[mM][pP]3"), since the
// user's files are named "Song.MP3" as often as "Song.mp3"; the dialog shows only the
// description.
QString CaseFreePattern(const QString& pattern) {
    QString result;
    bool inClass = false;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('[')) {
            inClass = true;
        } else if (c == QLatin1Char(']')) {
            inClass = false;
        }
        if (!inClass && c.isLetter() && c.toLower() != c.toUpper()) {
            result += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        } else {
            result += c;
        }
    }
    return result;
}

QString FilterText(const FileFilter& filter) {
    if (filter.pattern.isEmpty()) {
        return {};
    }
    QStringList patterns;
    for (const QString& pattern : filter.pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        patterns << CaseFreePattern(pattern.trimmed());
    }
    QString text =
        QStringLiteral("%1 (%2)").arg(filter.description, patterns.join(QLatin1Char(' ')));
    for (const FileFilter& further : filter.more) {
        text += QStringLiteral(";;") + FilterText(further);
    }
    return text;
}

QColor ToQColor(std::uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

std::uint32_t ToBgr(const QColor& color) {
    return std::uint32_t(color.red()) | (std::uint32_t(color.green()) << 8) |
           (std::uint32_t(color.blue()) << 16);
}

} // namespace

int QtInteraction::MessageBox(const QString& text, int style, const QString& title) {
    QMessageBox box;
    box.setWindowTitle(title);
    box.setText(text);
    switch (style & 0xF0) {
    case vbCritical:
        box.setIcon(QMessageBox::Critical);
        break;
    case vbExclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case vbInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    if ((style & 0x0F) == vbYesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? vbYes : vbNo;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return vbOK;
}

FileSelection QtInteraction::OpenFiles(const OpenFileRequest& request) {
    QFileDialog dialog(nullptr, request.title, request.folder, FilterText(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontResolveSymlinks);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!request.initialName.isEmpty()) {
        dialog.selectFile(request.initialName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    // The names typed into the name box may lead elsewhere than the folder shown; the folder
    // of the selection is where its first file lies, and the names are those of that folder.
    const QStringList chosen = dialog.selectedFiles();
    FileSelection selection;
    selection.folder = QFileInfo(chosen.first()).absolutePath();
    for (const QString& path : chosen) {
        const QFileInfo file(path);
        if (file.absolutePath() == selection.folder) {
            selection.names << file.fileName();
        }
    }
    return selection;
}

QString QtInteraction::SaveFileName(const QString& title, const FileFilter& filter,
                                    const QString& folder) {
    QFileDialog dialog(nullptr, title, folder, FilterText(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
}

std::optional<std::uint32_t> QtInteraction::PickColor(ColorRequest& request) {
    for (int i = 0; i < request.custom.size() && i < QColorDialog::customCount(); ++i) {
        QColorDialog::setCustomColor(i, ToQColor(request.custom[i]));
    }
    const QColor chosen = QColorDialog::getColor(ToQColor(request.initial));
    for (int i = 0; i < request.custom.size() && i < QColorDialog::customCount(); ++i) {
        request.custom[i] = ToBgr(QColorDialog::customColor(i));
    }
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return ToBgr(chosen);
}

QString QtInteraction::BrowseForFolder(QWidget* owner, const QString& title,
                                       const QString& startFolder) {
    // Qt's own dialog, since a native one has no room for the status line.
    QFileDialog dialog(owner, title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    if (QFileInfo(startFolder).isDir()) {
        dialog.setDirectory(startFolder);
    }

    // The status line under the dialog names the folder that Choose would take.
    auto* status = new QLabel(&dialog);
    status->setObjectName(QStringLiteral("folderStatus"));
    status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        grid->addWidget(status, grid->rowCount(), 0, 1, grid->columnCount());
    }
    const auto showFolder = [status](const QString& path) {
        const QFileInfo folder(path);
        if (path.isEmpty() || !folder.isDir()) {
            return; // a file or nothing: the status keeps the last folder
        }
        status->setText(folder.absoluteFilePath());
        status->setToolTip(status->text());
    };
    QObject::connect(&dialog, &QFileDialog::currentChanged, status, showFolder);
    QObject::connect(&dialog, &QFileDialog::directoryEntered, status, showFolder);
    showFolder(dialog.directory().absolutePath());

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return QDir::cleanPath(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath());
}

double QtInteraction::SecondsSinceMidnight() {
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

std::int64_t QtInteraction::MonotonicMilliseconds() {
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

void QtInteraction::ExitProgram(int code) {
    // At once: std::exit would run Qt's exit-time clean-up, and Qt Multimedia's waits for a
    // sound server that hung (up to 30 s). Settings are written as they are saved; only the
    // standard streams still hold anything.
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace host
