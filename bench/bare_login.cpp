// The bare side of bench_startup: a plain Qt Widgets program, linked with Qt Widgets and Qt Svg
// alone, that draws the login's pictures (the sky behind the page, the logo and the two fields'
// icons, rendered from the same SVG files at the same sizes), texts, fields and button on a
// 375×667 window. Prints the time of the first
// frame (the end of the window's first painted pass, ms on the monotonic clock since
// SPW_BENCH_T0_NS, the launcher's reading just before it started this process) and, 1.5 s
// later, the resident memory in kB.
#include "FrameProbe.h"
#include "LaunchClock.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTimer>
#include <cstdio>

namespace {
// A picture of the login's own artwork, rendered at the size it shows.
QLabel* picture(QWidget* parent, const QString& name, QRect frame) {
    QImage image(frame.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(QStringLiteral(":/images/%1.svg").arg(name)).render(&painter);
    painter.end();
    auto* l = new QLabel(parent);
    l->setPixmap(QPixmap::fromImage(std::move(image)));
    l->setGeometry(frame);
    return l;
}

QLabel* label(QWidget* parent, const QString& text, int pixelSize, bool bold, QColor colour,
              QRect frame) {
    auto* l = new QLabel(text, parent);
    QFont font = l->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    l->setFont(font);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, colour);
    l->setPalette(palette);
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(frame);
    return l;
}
} // namespace

int main(int argc, char* argv[]) {
    FrameProbe app(argc, argv);
    QTimer::singleShot(20000, &app, &QCoreApplication::quit);
    QWidget window;
    window.resize(375, 667);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0x5b, 0xc0, 0x8a));
    window.setPalette(palette);
    picture(&window, QStringLiteral("Login_667h"), {0, 0, 375, 667});
    picture(&window, QStringLiteral("login-logo"), {143, 78, 88, 88});
    label(&window, QStringLiteral("欢迎回来"), 24, true, Qt::white, {0, 180, 375, 34});
    label(&window, QStringLiteral("家园共育，从登录开始"), 14, false, Qt::white, {0, 220, 375, 20});
    auto* phone = new QLineEdit(&window);
    phone->setPlaceholderText(QStringLiteral("请输入手机号"));
    phone->setGeometry(70, 280, 265, 44);
    auto* password = new QLineEdit(&window);
    password->setPlaceholderText(QStringLiteral("请输入密码"));
    password->setEchoMode(QLineEdit::Password);
    password->setGeometry(70, 334, 265, 44);
    auto* button = new QPushButton(QStringLiteral("登 录"), &window);
    picture(&window, QStringLiteral("login-phone"), {40, 292, 20, 20});
    picture(&window, QStringLiteral("login-lock"), {40, 346, 20, 20});
    button->setGeometry(40, 399, 295, 48);
    label(&window, QStringLiteral("还没有账号？立即注册"), 14, false, Qt::darkGray,
          {0, 470, 375, 20});
    label(&window, QStringLiteral("忘记密码？"), 14, false, Qt::darkGray, {0, 500, 375, 20});

    app.window = [&window] { return &window; };
    app.counted = &FrameProbe::reportFrameThenMemory;
    window.show();
    return app.exec();
}
