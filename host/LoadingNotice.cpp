#include "host/LoadingNotice.h"

#include "host/ScreenPlace.h"

#include <QApplication>

#include <memory>

namespace host {

namespace {

std::unique_ptr<f_Load>& SharedNotice() {
    static std::unique_ptr<f_Load> notice;
    return notice;
}

} // namespace

f_Load::f_Load() : lLoading(new Label(this, QStringLiteral("Loading..."))) {
    setWindowTitle(QStringLiteral("Loading"));
    SetClientSize(318, 54);
    SetBackColor(qRgb(0, 0, 0));
    mImage.fill(qRgb(0, 0, 0));
    lLoading->SetLabelFont(QStringLiteral("Times New Roman"), 20);
    lLoading->SetForeColor(qRgb(255, 255, 255));
    lLoading->setAlignment(Qt::AlignCenter);
    lLoading->setGeometry(0, 0, 318, 54);
}

void f_Load::ShowNotice(const QString& text) {
    lLoading->setText(text);
    move(CentredOnScreen(size()));
    show();
    raise();
    // update() would only queue the painting, and a long step that follows may not return to the
    // event loop to run it.
    repaint();
}

void f_Load::SetNoticeText(const QString& text) {
    lLoading->setText(text);
    if (isVisible()) {
        lLoading->repaint();
    }
}

f_Load& LoadNotice() {
    auto& notice = SharedNotice();
    if (!notice) {
        notice = std::make_unique<f_Load>();
    }
    return *notice;
}

void ReleaseLoadNotice() {
    SharedNotice().reset();
}

} // namespace host
