#include "ui/Dialog.h"

#include "host/Settings.h"

#include <QDir>

namespace {

const QString kColorApplication = QStringLiteral("Temp");
const QString kColorSection = QStringLiteral("CustomColors");
constexpr int kCustomColors = 16;

host::FileSelection OpenInCurrentFolder(const QString& title, const host::FileFilter& filter,
                                        const QString& initialName, bool multiple) {
    host::OpenFileRequest request;
    request.title = title;
    request.filter = filter;
    request.folder = QDir::currentPath();
    request.initialName = initialName;
    request.multiple = multiple;
    host::FileSelection selection = host::CurrentInteraction().OpenFiles(request);
    if (!selection.IsEmpty()) {
        QDir::setCurrent(selection.folder);
    }
    return selection;
}

} // namespace

QString cDialog::GetSaveName(const QString& title, const host::FileFilter& filter) {
    return host::CurrentInteraction().SaveFileName(title, filter, QDir::currentPath());
}

QString cDialog::GetOpenName(const QString& title, const host::FileFilter& filter,
                             const QString& initialName) {
    const host::FileSelection selection = OpenInCurrentFolder(title, filter, initialName, false);
    return selection.IsEmpty() ? QString() : selection.Path(0);
}

host::FileSelection cDialog::GetOpenNames(const QString& title, const host::FileFilter& filter,
                                          const QString& initialName) {
    return OpenInCurrentFolder(title, filter, initialName, true);
}

int cDialog::PickColor() {
    host::ColorRequest request;
    request.initial = 0;
    for (int i = 0; i < kCustomColors; ++i) {
        const QString stored = host::GetSetting(kColorApplication, kColorSection,
                                                QString::number(i), QStringLiteral("0"));
        request.custom.append(std::uint32_t(stored.trimmed().toLongLong()) & 0xFFFFFFu);
    }
    const std::optional<std::uint32_t> chosen = host::CurrentInteraction().PickColor(request);
    for (int i = 0; i < kCustomColors; ++i) {
        const std::uint32_t color = i < request.custom.size() ? request.custom[i] : 0;
        host::SaveSetting(kColorApplication, kColorSection, QString::number(i),
                          QString::number(color));
    }
    return chosen ? int(*chosen & 0xFFFFFFu) : -1;
}
