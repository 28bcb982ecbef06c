/*
 * Hosts the two-step phone binding form. createView gives a grey page, viewDidLoad puts the form
 * on it at the page's size, and each layout pass resizes the form to match.
 */
#include "account/SPWBindingTelViewController.h"

#include "account/SPWBingdingTelView.h"

#include <QEvent>

namespace {
constexpr QColor PageGrey{248, 248, 248};
} // namespace

SPWBindingTelViewController::SPWBindingTelViewController(QObject* parent)
    : ViewController(parent) {
    setTitle(QStringLiteral("捆绑手机号"));
}

QWidget* SPWBindingTelViewController::createView() {
    auto* page = new QWidget;
    setUpPage(page, PageGrey);
    return page;
}

void SPWBindingTelViewController::viewDidLoad() {
    QWidget* page = view();
    // Given this controller so the form can send its requests through it.
    m_pBingdingTelView = new SPWBingdingTelView(QRectF(page->rect()), this, page);
}

// The form fills the page wherever the navigation puts it.
void SPWBindingTelViewController::viewDidLayoutSubviews() {
    if (m_pBingdingTelView)
        m_pBingdingTelView->setGeometry(view()->rect());
}
