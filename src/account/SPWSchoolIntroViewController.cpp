/*
 * Builds a fixed layout: a banner, the school name and a read-only introduction. On load it
 * requests the school introduction once and fills the three parts from the answer's intro,
 * schoolName and schoolImg values. The banner shows a bundled placeholder until a usable picture
 * address arrives.
 */
#include "account/SPWSchoolIntroViewController.h"

#include "common/SPWPalette.h"
#include "models/handlers/SPWResult.h"
#include "models/handlers/SPWSchoolIntroHandler.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ScreenMetrics.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWScreenRequest.h"

#include <QJsonObject>

namespace {
// The banner keeps the 16:9 of the school's picture.
constexpr int BannerHeight = 211;
// Height of the name strip between the banner and the text.
constexpr int NameHeight = 52;

Image placeholderBanner(const QSize& size) {
    return Image(ImageLibrary::pixmap(QStringLiteral("banner"), QSizeF(size)).toImage(), 2.0);
}
} // namespace

SPWSchoolIntroViewController::SPWSchoolIntroViewController(QObject* parent)
    : ViewController(parent) {
    setTitle(QStringLiteral("幼儿园简介"));
}

QWidget* SPWSchoolIntroViewController::createView() {
    auto* page = new QWidget;
    setUpPage(page, Qt::white);
    const int width = int(ScreenMetrics::size().width());
    m_bannerImage = new ImageView(page);
    m_bannerImage->setObjectName(QStringLiteral("bannerImage"));
    m_bannerImage->setContentMode(ImageView::ContentMode::AspectFill);
    m_bannerImage->setGeometry(0, 0, width, BannerHeight);
    // The placeholder takes the banner's size, so it must follow setGeometry().
    m_bannerImage->setImage(placeholderBanner(m_bannerImage->size()));

    m_schoolNameLabel = new Label(page);
    m_schoolNameLabel->setObjectName(QStringLiteral("schoolNameLabel"));
    m_schoolNameLabel->setFont(SPWFormPage::font(17, true));
    m_schoolNameLabel->setTextColor(SPWEmphasisText);
    m_schoolNameLabel->setAlignment(Qt::AlignCenter);
    m_schoolNameLabel->setGeometry(0, BannerHeight, width, NameHeight);

    m_textView = new TextView(page);
    m_textView->setObjectName(QStringLiteral("textView"));
    m_textView->setReadOnly(true);
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setFont(SPWFormPage::font(12));
    m_textView->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; color: %1; }")
                                  .arg(SPWDarkText.name()));
    m_textView->setLineSpacing(LineSpacing);
    const int textTop = BannerHeight + NameHeight;
    // The text fills the rest of the page below 211 + 52 = 263. On a page 667 high, it is 667 -
    // 263 - 16 = 388 high.
    m_textView->setGeometry(16, textTop, width - 32, page->height() - textTop - 16);
    return page;
}

void SPWSchoolIntroViewController::viewDidLoad() {
    getSchoolIntroduction();
}

void SPWSchoolIntroViewController::getSchoolIntroduction() {
    auto handler = std::make_shared<SPWSchoolIntroHandler>();
    handler->setupGetSchoolIntro();
    spw_send(this, handler, {.success = [this](const QVariant& result) {
                 const QJsonObject data =
                     resultAs<QJsonObject>(result, std::nullopt).value_or(QJsonObject());
                 m_textView->setText(data.value(QStringLiteral("intro")).toString());
                 // The name is framed by dots; an empty name still shows the frame.
                 m_schoolNameLabel->setText(
                     QStringLiteral(" ● %1 ● ")
                         .arg(data.value(QStringLiteral("schoolName")).toString()));
                 // Without a web address the placeholder stays.
                 const QUrl banner(data.value(QStringLiteral("schoolImg")).toString());
                 // Only http and https count, so relative or file addresses are ignored too.
                 if (banner.scheme() == QLatin1String("http") ||
                     banner.scheme() == QLatin1String("https"))
                     m_bannerImage->setImageUrl(banner, placeholderBanner(m_bannerImage->size()));
             }});
}
