#pragma once

#include "platform/ui/Button.h"

class Label;

// A button that shows a large number over a small caption (the totals of a list).
class SPWButton : public Button {
    Q_OBJECT
public:
    explicit SPWButton(QWidget* parent = nullptr);

    // Places the button and its two labels at once, shown or not (a hidden widget hears of
    // its new size only when it is shown).
    void setFrame(const QRectF& frame);

    QColor propNumColor() const;
    void setPropNumColor(const QColor& color);
    QString propTitle() const;
    void setPropTitle(const QString& title);
    QString propNum() const;
    void setPropNum(const QString& num);

    // The two labels, for layout checks.
    Label* numberLabel() const { return m_pNum; }
    Label* captionLabel() const { return m_pTitle; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutLabels();

    Label* m_pTitle = nullptr;
    Label* m_pNum = nullptr;
};
