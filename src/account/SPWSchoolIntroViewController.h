#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

// The school of the parent's current child: its banner, its name and its introduction, read
// once each time the screen opens.
class SPWSchoolIntroViewController : public ViewController {
    Q_OBJECT
public:
    static constexpr qreal LineSpacing = 5;

    explicit SPWSchoolIntroViewController(QObject* parent = nullptr);

    Label* schoolNameLabel() const { return m_schoolNameLabel; }
    ImageView* bannerImage() const { return m_bannerImage; }
    TextView* textView() const { return m_textView; }

    void getSchoolIntroduction();

protected:
    QWidget* createView() override;
    void viewDidLoad() override;

private:
    QPointer<Label> m_schoolNameLabel;
    QPointer<ImageView> m_bannerImage;
    QPointer<TextView> m_textView;
};
