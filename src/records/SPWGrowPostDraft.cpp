/*
 * Holds a growth-record post as it is composed and turns it into a request. refusal checks it in a
 * fixed order, childIds picks whom it is for, and fill copies the text, photo, weather and
 * children into the handler. Weather is tracked in two steps: locate asks only for the first valid
 * position, and weatherArrived records the answer or the failure.
 */
#include "records/SPWGrowPostDraft.h"

#include "models/handlers/SPWPostGrowRecordHandler.h"

QString SPWGrowPostDraft::nothingToPost() {
    return QStringLiteral("请输入文字或者选择图片");
}

QString SPWGrowPostDraft::classIsEmpty() {
    return QStringLiteral("班级还没有学生，不能发布交流记录");
}

QString SPWGrowPostDraft::noChildChosen() {
    return QStringLiteral("请选择孩子");
}

bool SPWGrowPostDraft::selectsAll(int selectedCount, int childCount) {
    // Three of three chosen gives true, and two of three gives false; 0 of 0 also gives true.
    return selectedCount == childCount;
}

void SPWGrowPostDraft::setPhoto(const QString& url, const QSizeF& size) {
    m_imageURL = url;
    // A size of 320.7 by 240.9 points becomes 320 by 240.
    m_imageSize = QSize(int(size.width()), int(size.height()));
}

void SPWGrowPostDraft::clearPhoto() {
    m_imageURL.reset();
    m_imageSize = QSize();
}

std::optional<Coordinate> SPWGrowPostDraft::locate(const Coordinate& coordinate) {
    // A position already taken, or an invalid coordinate, returns nothing, so weather is asked for
    // only once.
    if (m_location || !coordinate.isValid())
        return std::nullopt;
    m_location = WeatherQuery::locationText(coordinate);
    m_weatherState = WeatherState::Asked;
    return coordinate;
}

void SPWGrowPostDraft::weatherArrived(const std::optional<WeatherQuery::Weather>& weather) {
    if (!weather) {
        m_weatherState = WeatherState::Failed;
        return;
    }
    m_weatherState = WeatherState::Arrived;
    m_weather = weather->weather;
    m_temperature = weather->temperature;
}

std::optional<QString> SPWGrowPostDraft::refusal() const {
    if (m_text.isEmpty() && !m_imageURL)
        return nothingToPost();
    if (m_hasChooser && m_childCount == 0)
        return classIsEmpty();
    if (m_hasChooser && m_selectedChildIds.isEmpty())
        return noChildChosen();
    return std::nullopt;
}

QStringList SPWGrowPostDraft::childIds() const {
    if (m_hasChooser)
        return m_selectedChildIds;
    // Unset, empty and "0" all mean no child, giving an empty list.
    if (!m_currentChildId || m_currentChildId->isEmpty() || *m_currentChildId == QLatin1String("0"))
        return {};
    return {*m_currentChildId};
}

void SPWGrowPostDraft::fill(SPWPostGrowRecordHandler& handler, const OptionalString& uid) {
    if (m_imageURL) {
        handler.setImageURL(m_imageURL);
        handler.setImg_width(m_imageSize.width());
        handler.setImg_height(m_imageSize.height());
    }
    if (!m_text.isEmpty())
        handler.setContent(m_text);
    // Weather and temperature are always passed, unset if weatherArrived left them unset.
    handler.setWeather(m_weather);
    handler.setTemperature(m_temperature);
    handler.setupPostWithUID(uid, childIds());
}
