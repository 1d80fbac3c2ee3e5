/*
 * Answers the program's questions to the user with Qt's dialogs, and supplies the clocks and the
 * process exit. Each dialog call blocks until the user is done. Cancelling gives an empty
 * selection, an empty string or no colour, which callers must expect. Colours cross this interface
 * as numbers with red in the lowest byte and are converted on the way in and out.
 */
#include "app/host/QtInteraction.h"

#include <QApplication>
#include <QColorDialog>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdlib>

namespace host {

namespace {

QString filterText(const FileFilter& filter) {
    if (filter.pattern.isEmpty()) {
        return {};
    }
    return QStringLiteral("%1 (%2)").arg(filter.description, filter.pattern);
}

// Red sits in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue. toBgr is the inverse.
QColor toQColor(std::uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

std::uint32_t toBgr(const QColor& color) {
    return std::uint32_t(color.red()) | (std::uint32_t(color.green()) << 8) |
           (std::uint32_t(color.blue()) << 16);
}

} // namespace

int QtInteraction::messageBox(const QString& text, int style, const QString& title) {
    QMessageBox box;
    box.setWindowTitle(title);
    box.setText(text);
    // The style packs two choices: the high four bits of the byte pick the icon, the low four the
    // buttons.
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
        // Anything but Yes counts as No, including dismissing the box.
        return box.exec() == QMessageBox::Yes ? vbYes : vbNo;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return vbOK;
}

FileSelection QtInteraction::openFiles(const OpenFileRequest& request) {
    QFileDialog dialog(nullptr, request.title, request.folder, filterText(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // A chosen link keeps its own path and name instead of its target's.
    dialog.setOption(QFileDialog::DontResolveSymlinks);
    if (!request.initialName.isEmpty()) {
        dialog.selectFile(request.initialName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    FileSelection selection;
    selection.folder = dialog.directory().absolutePath();
    for (const QString& path : dialog.selectedFiles()) {
        selection.names << QFileInfo(path).fileName();
    }
    return selection;
}

QString QtInteraction::saveFileName(const QString& title, const FileFilter& filter,
                                    const QString& folder) {
    return QFileDialog::getSaveFileName(nullptr, title, folder, filterText(filter));
}

std::optional<std::uint32_t> QtInteraction::pickColor(ColorRequest& request) {
    for (int i = 0; i < request.custom.size() && i < QColorDialog::customCount(); ++i) {
        QColorDialog::setCustomColor(i, toQColor(request.custom[i]));
    }
    const QColor chosen = QColorDialog::getColor(toQColor(request.initial));
    // Read back before the cancel check, so custom colours the user edited are kept even when no
    // colour is picked.
    for (int i = 0; i < request.custom.size() && i < QColorDialog::customCount(); ++i) {
        request.custom[i] = toBgr(QColorDialog::customColor(i));
    }
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return toBgr(chosen);
}

QString QtInteraction::browseForFolder(QWidget* owner, const QString& title,
                                       const QString& startFolder) {
    return QFileDialog::getExistingDirectory(owner, title, startFolder, QFileDialog::ShowDirsOnly);
}

double QtInteraction::secondsSinceMidnight() {
    // Falls back to 0 at midnight, so use monotonicMilliseconds to measure spans.
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

std::int64_t QtInteraction::monotonicMilliseconds() {
    // Starts at the first call, so only differences between two answers mean anything.
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

void QtInteraction::exitProgram(int code) {
    // Runs static destructors but not those of locals still on the stack, so callers must release
    // such objects first.
    std::exit(code);
}

} // namespace host
