#pragma once

#include <QString>
#include <QWidget>

// Named artwork drawn from its vectors at every paint, filling the view. Meant for large
// pictures such as full-screen backgrounds: no bitmap of the whole picture is kept (a megabyte
// per screen at ratio 1, four at 2), none is rendered before the first frame, and the picture is
// as sharp as the display whatever its pixel ratio. A missing name draws the placeholder.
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
};
