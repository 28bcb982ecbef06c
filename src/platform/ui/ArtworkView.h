#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// Named artwork filling the view, such as a full-screen background. It is rendered once per size
// and kept by the view alone, not by the library's cache: a screen's bitmap is a megabyte at ratio
// 1, four at 2, and goes with its page. The page can have it rendered ahead on a worker
// (ImageLibrary::prepare at the view's size), so that its first frame only copies it; repaints
// (a spinner above it turns several times a second) copy it too. A missing name draws the
// placeholder.
class ArtworkView : public QWidget {
    Q_OBJECT
public:
    explicit ArtworkView(const QString& imageName, QWidget* parent = nullptr);

    QString imageName() const { return m_imageName; }
    void setImageName(const QString& imageName);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_imageName;
    QPixmap m_rendered;
    // What m_rendered was rendered for.
    QString m_renderedName;
    QSizeF m_renderedSize;
    qreal m_renderedRatio = 0;
};
