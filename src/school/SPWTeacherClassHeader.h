#pragma once

#include "widgets/SPWArtworkList.h"

#include <QLatin1StringView>
#include <QPointer>
#include <QWidget>
#include <functional>

class SPWTeacherHomeViewModel;

// The header of the teacher's home, above the grid of children: a stack of rows about the class
// built from the view model after a load (the class name, the teachers, the birthday note,
// today's leave with its red mark for requests not yet looked at, the two posting actions, and
// the count of children present or, for a class without children, the invitation block). The
// header draws and forwards taps; what a tap opens is the home's.
//
// artwork() lists every face and picture the header draws, the teachers' tiles included; the
// home loads the same list ahead while its reply travels.
class SPWTeacherClassHeader : public QWidget {
public:
    struct Actions {
        std::function<void(int teacherIndex)> teacher;
        std::function<void()> birthdays;
        std::function<void()> leaveList;
        std::function<void()> postLiveRecord;
        std::function<void()> postGrowRecord;
        std::function<void()> invitation;
    };

    // The count of today's requests the teacher has looked at, under which the mark shows.
    static constexpr QLatin1StringView LeaveCountKey{"LeaveCount"};

    // `emptyClassHeight`: the least height of a class without children, whose invitation fills
    // the screen.
    SPWTeacherClassHeader(const SPWTeacherHomeViewModel& model, qreal width, qreal emptyClassHeight,
                          Actions actions, QWidget* parent = nullptr);

    static SPWArtworkList artwork();

    // The leave row's mark of requests not yet looked at.
    QWidget* redDotView() const { return m_pRedDotView; }

private:
    QWidget* createClassNameView(const SPWTeacherHomeViewModel& model);
    QWidget* createTeacherListView(const SPWTeacherHomeViewModel& model);
    QWidget* createBirthdayView(const SPWTeacherHomeViewModel& model);
    QWidget* createLeaveInfoView(const SPWTeacherHomeViewModel& model);
    QWidget* createActionView(const SPWTeacherHomeViewModel& model);
    QWidget* createChildCountView(const SPWTeacherHomeViewModel& model);
    QWidget* createInvitationView(const SPWTeacherHomeViewModel& model);
    QWidget* createSeplineWithWidth(qreal width);

    const qreal m_width;
    Actions m_actions;
    QPointer<QWidget> m_pRedDotView;
};
