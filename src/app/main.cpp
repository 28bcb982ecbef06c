#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(375, 667);
    window.setWindowTitle(QStringLiteral("Sproutway"));
    window.show();
    return app.exec();
}
