/*
 * Builds the column header for a life-record kind. nibNameForKind maps a kind to a header name,
 * and loadNib turns that name into captions through captionsOf, refusing any name that has none.
 * The constructor adds a title label and then one centred label per caption. layoutSubviews puts
 * the title at the left and each caption over the centre that
 * SPWInputLiveRecordBaseCell::optionCentres gives for that many options at the header's width. It
 * relies on the labels being found in the order they were added, and it runs at construction and
 * on every resize.
 */
#include "records/SPWLiveRecordSectionView.h"

#include "common/SPWPalette.h"
#include "models/SPWLiveRecord.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "records/SPWInputLiveRecordBaseCell.h"
#include "widgets/SPWFormPage.h"

namespace {
// The captions of the options, in the order the rows show them. The toilet's come from the one
// toilet table, like its codes.
QStringList captionsOf(const QString& nibName) {
    if (nibName == QLatin1String("SPWShitSectionView")) {
        QStringList captions;
        for (const SPWLiveRecord::ToiletOption& option : SPWLiveRecord::toiletOptions())
            captions.append(option.text);
        return captions;
    }
    if (nibName == QLatin1String("SPWSnapSectionView"))
        return {QStringLiteral("睡了"), QStringLiteral("没睡")};
    if (nibName == QLatin1String("SPWCanSectionView"))
        return {QStringLiteral("很少"), QStringLiteral("一份"), QStringLiteral("两份"),
                QStringLiteral("很多")};
    if (nibName == QLatin1String("SPWJiaCanSectionView"))
        return {QStringLiteral("吃了"), QStringLiteral("没吃")};
    // Any other name, the empty one included, gives no captions.
    return {};
}
} // namespace

// Kinds 4, 6 and 8 share one header and kinds 5 and 7 share another. For example, kind 6 gives
// "SPWCanSectionView" and its four captions, while kinds that are not listed get an empty name.
QString SPWLiveRecordSectionView::nibNameForKind(int kind) {
    switch (kind) {
    case 2:
        return QStringLiteral("SPWShitSectionView");
    case 3:
        return QStringLiteral("SPWSnapSectionView");
    case 4:
    case 6:
    case 8:
        return QStringLiteral("SPWCanSectionView");
    case 5:
    case 7:
        return QStringLiteral("SPWJiaCanSectionView");
    default:
        return QString();
    }
}

SPWLiveRecordSectionView* SPWLiveRecordSectionView::loadNib(const QString& nibName,
                                                            QWidget* parent) {
    const QStringList captions = captionsOf(nibName);
    // A name that captionsOf does not know makes no header at all, so callers must handle nullptr.
    if (captions.isEmpty())
        return nullptr;
    return new SPWLiveRecordSectionView(nibName, captions, parent);
}

SPWLiveRecordSectionView::SPWLiveRecordSectionView(const QString& nibName,
                                                   const QStringList& captions, QWidget* parent)
    : QWidget(parent)
    , m_nibName(nibName)
    , m_captions(captions) {
    setObjectName(nibName);
    ViewGeometry::setBackgroundColor(this, SPWPageGrey);
    auto* title = new Label(QStringLiteral("小朋友"), this);
    title->setObjectName(QStringLiteral("sectionTitle"));
    for (const QString& caption : captions) {
        auto* label = new Label(caption, this);
        label->setAlignment(Qt::AlignCenter);
    }
    // The styling covers every direct Label child, the title included.
    for (Label* label : findChildren<Label*>(Qt::FindDirectChildrenOnly)) {
        label->setFont(SPWFormPage::font(13));
        label->setTextColor(SPWSystemGrey);
    }
    // The first layout happens here at 375 wide; any later size is laid out again by resizeEvent.
    resize(375, Height);
    layoutSubviews();
}

void SPWLiveRecordSectionView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void SPWLiveRecordSectionView::layoutSubviews() {
    const QList<Label*> labels = findChildren<Label*>(Qt::FindDirectChildrenOnly);
    if (labels.isEmpty())
        return;
    const qreal h = height();
    // The first direct child is the title, because it was created before the captions. It takes a
    // fixed 100-wide slot at x 15.
    ViewGeometry::setFrame(labels.first(), QRectF(15, 0, 100, h));
    const QList<qreal> centres =
        SPWInputLiveRecordBaseCell::optionCentres(int(m_captions.size()), width());
    // Label i+1 shows caption i and is 60 wide, centred on its column: a centre at 100 gives x 70
    // to 130. The bound on labels stops the loop if there are more centres than caption labels.
    for (int i = 0; i < centres.size() && i + 1 < labels.size(); ++i)
        ViewGeometry::setFrame(labels.at(i + 1), QRectF(centres.at(i) - 30, 0, 60, h));
}
