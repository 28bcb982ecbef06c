/*
 * Shows one growth-record post as a table row. A header holds the poster's avatar, name,
 * child-and-relation line, time and weather; below it come a screen-wide square picture when the
 * post has one, then the text, then a line and a grey band at the bottom. Data arrives through
 * fill, either at once (updateCellOnMainThread) or on a queued call (updateCellWithData) that a
 * generation counter drops if a later fill or a reuse came first. fill ends in layoutSubviews,
 * which places everything and measures the text, and cellHeight then adds up the parts. A
 * measuring cell fills without loading images and lays out at its list's width.
 */
#include "records/SPWGrowRecordCell.h"

#include "common/SPWPalette.h"
#include "common/SPWPictures.h"
#include "common/SPWTools.h"
#include "models/SPWGrowRecord.h"
#include "models/SPWParentHood.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenMetrics.h"
#include "widgets/Cut.h"
#include "widgets/SPWArtworkList.h"
#include "widgets/SPWHeadButton.h"

#include <QJsonValue>
#include <QPointer>

namespace {
constexpr qreal HeaderHeight = 65;
constexpr qreal AvatarSide = 40;
constexpr SPWFace NameFace{15, true};
constexpr SPWFace SmallFace{12}; // relation, time and weather
constexpr SPWFace TextFace{15};
constexpr QLatin1StringView LoadingPicture{"jiazai-common"};

Label* makeLabel(QWidget* parent, const SPWFace& face, const QColor& color) {
    auto* label = new Label(parent);
    label->setFont(face.font());
    label->setTextColor(color);
    return label;
}

// A flat coloured strip that lets touches pass through, used for the separator lines and the
// bottom band.
QWidget* makeLine(QWidget* parent, const QColor& color) {
    auto* line = new QWidget(parent);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, color);
    line->setPalette(palette);
    return line;
}

// Wraps a library picture as an Image and keeps its device pixel ratio.
Image named(const QString& name) {
    const QPixmap pixmap = ImageLibrary::pixmap(name);
    return Image(pixmap.toImage(), pixmap.devicePixelRatio());
}

Image loadingPlaceholder() {
    return named(QString(LoadingPicture));
}

// The post's picture as its square shows it: the centred square, scaled once to the square's
// pixels on the loader's thread. A full-size photo is 9 MB; cutting and scaling it on the main
// thread as it arrived, and again at each paint, stalled the scrolling of the growth list.
ImageForm squareForm(const QSize& points) {
    const qreal ratio = ScreenMetrics::pixelRatio();
    // 375 by 375 points at ratio 2 gives 750 by 750 pixels; the form's name carries that size, so
    // squares of other sizes get a different name.
    const QSize pixels = (QSizeF(points) * ratio).toSize();
    return {QStringLiteral("square %1x%2").arg(pixels.width()).arg(pixels.height()),
            [pixels, ratio](const Image& decoded) {
                // Cuts the largest centred square, scales it to the pixels with high quality, and
                // marks it with the screen's ratio.
                return clipImagefromBiggestSquare(decoded)
                    .resized(pixels, Image::InterpolationQuality::High)
                    .withScale(ratio);
            },
            // Decoded with its shorter side at the square's: its centred square is then the
            // square's pixels already.
            [side = std::max(pixels.width(), pixels.height())](const QSize& stored) {
                // A stored 3000 by 4000 photo with side 750 has shorter side 3000, so it decodes
                // at 750 by 1000; a photo no bigger than the side decodes as stored. The 64-bit
                // product keeps large sizes from overflowing, and the max keeps rounding from
                // going below the side.
                const int shorter = std::min(stored.width(), stored.height());
                if (shorter <= side)
                    return stored;
                return QSize(std::max(side, int(qint64(stored.width()) * side / shorter)),
                             std::max(side, int(qint64(stored.height()) * side / shorter)));
            }};
}
} // namespace

SPWArtworkList SPWGrowRecordCell::artwork() {
    // The three faces and the two named pictures (avatar placeholder and loading picture) that the
    // cell draws with.
    return {{NameFace, SmallFace, TextFace},
            {{QString(SPWAvatarPlaceholder)}, {QString(LoadingPicture)}}};
}

SPWGrowRecordCell::SPWGrowRecordCell(QWidget* parent)
    : TableViewCell(Style::Default, Identifier, parent) {
    setAutoFillBackground(true);
    m_backgroundImageView = new ImageView(this);
    m_growContentView = new QWidget(this);
    m_growContentView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_growContentView->setAutoFillBackground(true);

    m_headButton = new SPWHeadButton(this);
    m_headButton->setObjectName(QStringLiteral("growHeadButton"));
    // The avatar only shows; touches on it go to the cell.
    m_headButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_nameLabel = makeLabel(this, NameFace, SPWDarkText);
    m_relationLabel = makeLabel(this, SmallFace, SPWMainColor);
    m_timeLabel = makeLabel(this, SmallFace, SPWGreyText);
    m_timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_weatherLabel = makeLabel(this, SmallFace, SPWGreyText);
    m_weatherLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_growImageView = new ImageView(this);
    m_growImageView->setObjectName(QStringLiteral("growImageView"));
    m_imageButton = new Button(m_growImageView);
    m_imageButton->setObjectName(QStringLiteral("growImageButton"));
    // Touching the picture hands its address to the delegate through SaveGrowImage.
    m_imageButton->addTouchUpInside([this] { SaveGrowImage(); });

    m_growTextLabel = makeLabel(this, TextFace, SPWDarkText);
    m_growTextLabel->setNumberOfLines(0);
    m_growTextLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    for (QWidget* passive : std::initializer_list<QWidget*>{
             m_nameLabel, m_relationLabel, m_timeLabel, m_weatherLabel, m_growTextLabel})
        passive->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Sets the fixed metrics and lays the parts out once before any data arrives.
    updateCellLayout(false, 0);
}

// Both arguments are ignored: every cell gets white, no background image, a 4-point top, 12-point
// text margins and a picture as tall as the screen is wide, which makes the picture square on a
// full-width list.
void SPWGrowRecordCell::updateCellLayout(bool, float) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    m_growContentView->setPalette(palette);
    m_backgroundImageView->hide();
    m_contentViewTop = 4;
    m_bottomSeperatorHeight = 0;
    m_growTextLeading = 12;
    m_growTextTrailing = 12;
    m_growImageHeight = ScreenMetrics::width();
    layoutSubviews();
}

void SPWGrowRecordCell::updateCellWithData(const std::shared_ptr<SPWGrowRecord>& record) {
    // Each call takes a new number; the queued fill runs only if nothing changed the number after
    // it, so a reuse or a newer fill in between drops it.
    const quint64 generation = ++m_fillGeneration;
    QPointer<SPWGrowRecordCell> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, generation, record] {
            if (self && self->m_fillGeneration == generation)
                self->fill(record);
        },
        Qt::QueuedConnection);
}

void SPWGrowRecordCell::updateCellOnMainThread(const std::shared_ptr<SPWGrowRecord>& record) {
    // Bumping the number here drops any queued fill still pending, which would otherwise overwrite
    // this one with older data.
    ++m_fillGeneration;
    fill(record);
}

void SPWGrowRecordCell::HideSepLine0(bool hide) {
    // Takes effect at the next fill, which sets the top line's visibility.
    m_hideTopLine = hide;
}

void SPWGrowRecordCell::fill(const std::shared_ptr<SPWGrowRecord>& record) {
    m_record = record;
    // A null record is kept, so showsPicture turns false, but nothing is filled or laid out.
    if (!record)
        return;
    // The top line is created only once a record is shown.
    if (!m_topLine)
        m_topLine = makeLine(this, SPWLineGrey);
    m_topLine->setVisible(!m_hideTopLine);

    // The measuring cell skips the avatar download.
    if (!m_measuring) {
        m_headButton->setImageUrl(record->headIcon().value_or(QUrl()), Button::State::Normal,
                                  ImageLibrary::pixmap(QString(SPWAvatarPlaceholder)));
    }
    m_nameLabel->setText(record->parentName().value_or(QString()));
    const QString hood = record->parentHood().value_or(QString());
    // Parent hood "0" marks a teacher's post; other ids are named by the shared relation list, and
    // the line reads child name, then "的", then the relation.
    const QString relation = hood == QLatin1String("0")
                                 ? QStringLiteral("老师")
                                 : SPWParentHood::sharedInstance()->nameForRelationId(hood);
    m_relationLabel->setText(
        QStringLiteral("%1的%2").arg(record->childName().value_or(QString()), relation));
    m_timeLabel->setText(record->createDate() ? SPWTools::growTimeString(*record->createDate())
                                              : QString());
    // A post without weather shows an empty line, never "(null)".
    if (!record->weather())
        record->setWeather(QString());
    if (!record->temperature())
        record->setTemperature(QString());
    m_weatherLabel->setText(
        QStringLiteral("%1   %2").arg(*record->weather(), *record->temperature()));

    // A picture still loading for an earlier record is cancelled first, so it cannot land in this
    // row.
    m_growImageView->cancelImageLoad();
    m_imageButton->setVisible(bool(record->img()));
    if (record->img()) {
        // The placeholder keeps the square's space while the picture is on its way.
        m_growImageView->setContentMode(ImageView::ContentMode::Center);
        if (m_measuring) {
            // While measuring, only the placeholder is set; the square's height comes from
            // m_growImageHeight either way.
            m_growImageView->setImage(loadingPlaceholder());
        } else {
            QPointer<SPWGrowRecordCell> self(this);
            // The square asked for is the laid-out width by the picture height, so the decoded
            // picture matches the space it fills.
            const int width = int(layoutWidth());
            m_growImageView->setImageUrl(
                *record->img(), squareForm(QSize(width, int(m_growImageHeight))),
                loadingPlaceholder(),
                [self](const Image& image, const OptionalError&, const QUrl&) {
                    if (!self)
                        return;
                    // A picture that cannot be had leaves its square empty, placeholder too;
                    // the square stays, so the row's height holds whatever the picture does.
                    self->m_growImageView->setContentMode(ImageView::ContentMode::ScaleToFill);
                    if (image.isNull())
                        self->m_growImageView->setImage(Image());
                });
        }
    } else {
        m_growImageView->setImage(Image());
    }

    m_growTextLabel->setText(record->content().value_or(QString()));
    // Layout also measures the text height that cellHeight reads, so the height is right only
    // after a fill.
    layoutSubviews();
}

bool SPWGrowRecordCell::showsPicture() const {
    return m_record && m_record->img();
}

qreal SPWGrowRecordCell::layoutWidth() const {
    // The measuring cell is never laid out by its list: it measures at the list's width.
    const QWidget* list = m_measuring ? parentWidget() : nullptr;
    const int width = list ? list->width() : this->width();
    // A width of zero or less, as before the first layout, falls back to the screen's width.
    return width > 0 ? width : ScreenMetrics::width();
}

qreal SPWGrowRecordCell::cellHeight(bool) const {
    // Top 4, header 65, a 375-point picture and 40 points of text give 4 + 65 + 375 + 40 + 10 + 20
    // = 514; the 10 is the gap above the text.
    qreal height = m_contentViewTop + HeaderHeight;
    if (showsPicture())
        height += m_growImageHeight;
    if (!m_growTextLabel->text().isEmpty())
        height += m_textHeight;
    return height + 10 + 20;
}

void SPWGrowRecordCell::SaveGrowImage() {
    if (!m_record || !m_record->img())
        return;
    // Without a delegate the touch does nothing.
    if (SPWGrowRecordCellDelegate* delegate = m_propDelegate.get())
        delegate->CheckBigImage(*m_record->img());
}

void SPWGrowRecordCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // Drops any queued fill meant for this cell's previous row.
    ++m_fillGeneration;
    m_record.reset();
    m_headButton->cancelImageLoad();
    m_growImageView->cancelImageLoad();
    m_growImageView->setImage(Image());
    for (Label* label :
         {m_nameLabel, m_relationLabel, m_timeLabel, m_weatherLabel, m_growTextLabel})
        label->clear();
}

void SPWGrowRecordCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void SPWGrowRecordCell::layoutSubviews() {
    const qreal width = layoutWidth();
    const qreal top = m_contentViewTop;
    const qreal height = this->height();
    m_backgroundImageView->setGeometry(rect());
    // The white content area stops 7 points above the bottom, where the line and band go.
    m_growContentView->setGeometry(0, int(top), int(width), qMax(0, int(height - top - 7)));
    m_headButton->setGeometry(12, int(top + 12), int(AvatarSide), int(AvatarSide));
    const int textLeft = 12 + int(AvatarSide) + 10;
    const int rightColumn = 150;
    // At width 375 the text column starts at 62 and the name gets 375 - 62 - 150 - 12 = 151
    // points, leaving 150 on the right for the time and weather.
    m_nameLabel->setGeometry(textLeft, int(top + 12), int(width) - textLeft - rightColumn - 12, 20);
    m_relationLabel->setGeometry(textLeft, int(top + 34), int(width) - textLeft - rightColumn - 12,
                                 18);
    m_timeLabel->setGeometry(int(width) - 12 - rightColumn, int(top + 13), rightColumn, 18);
    m_weatherLabel->setGeometry(int(width) - 12 - rightColumn, int(top + 34), rightColumn, 18);

    const qreal imageTop = top + HeaderHeight;
    const bool picture = showsPicture();
    m_growImageView->setVisible(picture);
    m_growImageView->setGeometry(0, int(imageTop), int(width), int(m_growImageHeight));
    m_imageButton->setGeometry(m_growImageView->rect());

    const int textWidth = int(width - m_growTextLeading - m_growTextTrailing);
    // The text is measured at the width left after both margins; an empty text takes no height.
    m_textHeight =
        m_growTextLabel->text().isEmpty() ? 0 : m_growTextLabel->heightForWidth(textWidth);
    // Text starts 10 points below the picture, or below the header when there is no picture.
    const qreal textTop = (picture ? imageTop + m_growImageHeight : imageTop) + 10;
    m_growTextLabel->setGeometry(int(m_growTextLeading), int(textTop), textWidth,
                                 int(m_textHeight));

    // Created on the first layout and kept; the one-point line sits just above the six-point grey
    // band.
    if (!m_bottomLine) {
        m_bottomLine = makeLine(this, SPWLineGrey);
        m_bottomBand = makeLine(this, SPWPageGrey);
    }
    m_bottomLine->setGeometry(0, int(height - 7), int(width), 1);
    m_bottomBand->setGeometry(0, int(height - 6), int(width), 6);
    // Raised so the lines stay above the content view and the picture.
    m_bottomLine->raise();
    if (m_topLine) {
        m_topLine->setGeometry(0, 0, int(width), 1);
        m_topLine->raise();
    }
}
