#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/TableViewCell.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <functional>
#include <optional>

class ImageView;
class Label;
class ScrollView;
class SPWActionControl;
struct SPWArtworkList;

// The first row of the parent's home: the current child over a blurred copy of its picture
// (round picture, name, school and class, food restrictions, latest leave with its read state,
// the graduation and class-deleted marks) and, below, the strip of the class's teachers whose
// tiles report their index in "teachers". The home decides which parts show, the cell decides
// the texts; the home calls, in this order, hideChildInfo, updateCellWithData, setIsAudit,
// SetChildStatus and setCallback.
//
// The blur runs on a worker of the global thread pool; its result comes back to the main thread
// and lands only while the cell lives and still shows that picture.
class SPWParentHomeHeadCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr QLatin1StringView Identifier{"SPWParentHomeHeadCell"};
    static constexpr qreal TeacherStripHeight = 68;
    static constexpr qreal BlurRadius = 5;
    using Callback = std::function<void(int index)>;

    // Every face and picture it draws, the teachers' tiles included.
    static SPWArtworkList artwork();

    explicit SPWParentHomeHeadCell(QWidget* parent = nullptr);

    void hideChildInfo(bool hide);
    void updateCellWithData(const QJsonObject& childInfo);
    // The teacher strip takes room only for an approved member.
    void setIsAudit(bool isAudit);
    // The removed-from-class prompt shows for status 3 alone.
    void SetChildStatus(qint64 status);
    void setCallback(Callback callback) { m_callback = std::move(callback); }

    // "请假记录：05.17事假2天\n老师未读" for the leave the dictionary holds.
    static QString leaveMessage(const QJsonObject& childInfo);

    // The blurred copy of the child's picture; null until the blur is done.
    const Image& gaussianImage() const { return m_gaussianImage; }
    ImageView* backgroundImageView() const { return m_backgroundImageView; }
    QWidget* headView() const { return m_headView; }
    ImageView* headImageView() const { return m_headImageView; }
    Label* nameLabel() const { return m_nameLabel; }
    Label* graduateLabel() const { return m_graduateLabel; }
    Label* classDeletedLabel() const { return m_classDeletedLabel; }
    Label* gardenNameAndClassNameLabel() const { return m_gardenNameAndClassNameLabel; }
    QWidget* foodProhibitView() const { return m_foodProhibitView; }
    Label* foodProhibitLabel() const { return m_foodProhibitLabel; }
    QWidget* leaveRecordView() const { return m_leaveRecordView; }
    Label* leaveRecordLabel() const { return m_leaveRecordLabel; }
    ScrollView* scrollView() const { return m_scrollView; }
    QWidget* backView() const { return m_backView; }
    Label* promptLabel() const { return m_pPromptLabel; }
    const QList<SPWActionControl*>& teacherViewArray() const { return m_teacherViewArray; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void configView();
    void configTeachers(const QJsonArray& teachers);
    void controlAction(SPWActionControl* control);
    void loadPicture(const QString& address);
    void blur(const Image& picture, const QString& address);
    void layoutSubviews();

    Callback m_callback;
    QList<SPWActionControl*> m_teacherViewArray;
    // The teachers the tiles show: a reload with the same ones keeps the tiles and their
    // pictures.
    std::optional<QJsonArray> m_shownTeachers;
    Image m_gaussianImage;
    QString m_headIcon;
    qreal m_teacherViewHeight = 0;

    ImageView* m_backgroundImageView = nullptr;
    QWidget* m_headView = nullptr;
    ImageView* m_headImageView = nullptr;
    Label* m_nameLabel = nullptr;
    Label* m_graduateLabel = nullptr;
    Label* m_classDeletedLabel = nullptr;
    Label* m_gardenNameAndClassNameLabel = nullptr;
    QWidget* m_foodProhibitView = nullptr;
    Label* m_foodProhibitLabel = nullptr;
    QWidget* m_leaveRecordView = nullptr;
    Label* m_leaveRecordLabel = nullptr;
    QWidget* m_backView = nullptr;
    ScrollView* m_scrollView = nullptr;
    Label* m_pPromptLabel = nullptr;
};
