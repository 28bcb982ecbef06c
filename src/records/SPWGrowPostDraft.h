#pragma once

#include "platform/foundation/JsonModel.h"
#include "platform/services/LocationService.h"
#include "platform/services/WeatherQuery.h"

#include <QSize>
#include <QStringList>
#include <optional>

class SPWPostGrowRecordHandler;

// What the growth-record composer will post, and everything that decides it without widgets:
// the text, the uploaded photo and its size, the place's weather as it arrives, the children,
// and the checks before sending.
//
// Weather comes asynchronously: the first position asks for it once (a second position changes
// nothing). A post carries what has arrived when it is built: a post already sent keeps what it
// had, and one sent again after a failure takes what has arrived since.
class SPWGrowPostDraft {
public:
    // The checks' texts, in the order they are made.
    static QString nothingToPost(); // no text and no photo
    static QString classIsEmpty();  // the chooser has no children
    static QString noChildChosen(); // the chooser has children, none chosen

    // Chooser: the teacher chooses children of the class. Without it the post is for the user's
    // current child.
    bool hasChooser() const { return m_hasChooser; }
    void setHasChooser(bool on) { m_hasChooser = on; }
    void setChildCount(int count) { m_childCount = count; }
    void setSelectedChildIds(const QStringList& ids) { m_selectedChildIds = ids; }
    // The user's current child; "0" or an empty id is none.
    void setCurrentChildId(const OptionalString& id) { m_currentChildId = id; }
    // The select-all button's state after the user picked one child: on exactly when every
    // child is chosen.
    static bool selectsAll(int selectedCount, int childCount);

    // A post needs text or a photo; blanks are text, sent as typed (the placeholder is no text).
    void setText(const QString& text) { m_text = text; }
    QString text() const { return m_text; }
    // The uploaded photo's public address and its size in points (truncated to whole points).
    void setPhoto(const QString& url, const QSizeF& size);
    void clearPhoto();
    OptionalString imageURL() const { return m_imageURL; }
    QSize imageSize() const { return m_imageSize; }

    enum class WeatherState {
        NotAsked, // no position yet
        Asked,    // on its way
        Arrived,
        Failed,
    };

    // A position came. Answers it when the weather should be asked for it: only the first.
    std::optional<Coordinate> locate(const Coordinate& coordinate);
    WeatherState weatherState() const { return m_weatherState; }
    OptionalString location() const { return m_location; }
    // The weather reply; nothing leaves both unset.
    void weatherArrived(const std::optional<WeatherQuery::Weather>& weather);
    OptionalString weather() const { return m_weather; }
    OptionalString temperature() const { return m_temperature; }

    // The first check that fails, as the toast says it; nothing when the post may go.
    std::optional<QString> refusal() const;
    // The children of the post: the chosen ones with the chooser, else the current child (none
    // for "0" or empty, which the request itself then refuses, so "childIds=0" is never sent).
    QStringList childIds() const;
    // Sets the request's properties and its setup for the user, with the weather as it stands.
    void fill(SPWPostGrowRecordHandler& handler, const OptionalString& uid);

private:
    bool m_hasChooser = false;
    int m_childCount = 0;
    QStringList m_selectedChildIds;
    OptionalString m_currentChildId;
    QString m_text;
    OptionalString m_imageURL;
    QSize m_imageSize;
    OptionalString m_location;
    OptionalString m_weather;
    OptionalString m_temperature;
    WeatherState m_weatherState = WeatherState::NotAsked;
};
