#pragma once

#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QStringList>

class Button;
class PageControl;
class ScrollView;

// The screen the app starts on. It signs a restored user in again with the saved phone number
// and password, or, on a first start, marks the welcome as seen and hands over to the login.
class SPWWelcomeViewController : public ViewController {
    Q_OBJECT
public:
    // The page's artwork, rendered ahead on a worker while the launch goes on.
    static void prepareArtwork();
    explicit SPWWelcomeViewController(QObject* parent = nullptr);

    // Marks the welcome as passed and shows the login navigation.
    void enterAction();
    // The automatic login with the saved credentials.
    void login();

    // A guide the screen offers and does not show: pictures to page through over the whole
    // view, white dots for the page, and a red "开始" that passes the welcome.
    void showWelcomeImages();
    // The guide's pictures, by image name: none.
    QStringList loadImages() const;
    // Keeps the dots on the page the guide came to rest on.
    void scrollViewDidEndDecelerating(ScrollView* scrollView);
    ScrollView* guideScrollView() const;
    PageControl* pageControl() const;
    Button* startButton() const;

protected:
    QWidget* createView() override;
    void viewDidLoad() override;

private:
    void start();

    QPointer<ScrollView> m_scrollView;
    QPointer<PageControl> m_pageControl;
    QPointer<Button> m_startButton;
};

STORYBOARD_ROW(SPWWelcomeViewController);
