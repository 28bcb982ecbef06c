#pragma once

#include <QWidget>

class Label;

// The header of the growth composer's chooser: a band that sets the chooser off the post above
// it and the chooser's caption. The screen adds its select-all button on top.
class SPWChooseChildSectionView : public QWidget {
    Q_OBJECT
public:
    static constexpr QLatin1StringView Identifier{"SPWChooseChildSectionView"};
    static constexpr int Height = 68;

    explicit SPWChooseChildSectionView(QWidget* parent = nullptr);

    Label* titleLabel() const { return m_titleLabel; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Label* m_titleLabel = nullptr;
};
