#pragma once

#include "platform/foundation/JsonModel.h"
#include "school/SPWClassGridViewController.h"

#include <QJsonObject>
#include <memory>

class SPWClassViewModel;

// The director's page of one class ("班级主页"): the class name, its teachers (those awaiting
// approval flagged), last month's parents' reviews, today's leave requests and the number of
// children present, above a grid of the children. Every appearance loads the class again; the
// header is rebuilt after the whole load succeeded, or when a class differing from the one shown
// came before a later step failed.
class SPWClassInfoViewController : public SPWClassGridViewController {
    Q_OBJECT
public:
    static constexpr QLatin1StringView CellIdentifier{"SPWClassChildCellIdentifier"};

    explicit SPWClassInfoViewController(QObject* parent = nullptr);

    OptionalString classID() const { return m_classID; }
    void setClassID(const OptionalString& classID) { m_classID = classID; }

    SPWClassViewModel* viewModel() const { return m_viewModel.get(); }

    void loadClassInfo();
    void setupClassHeader();

    // What the header's controls open.
    void showTeacherView(int index);
    void showReviewView();
    void showLeaveListView();
    void showClassScheduleView();

    // CollectionViewDataSource / CollectionViewDelegate
    int numberOfItems(CollectionView* collectionView, int section) override;
    CollectionViewCell* cellForItem(CollectionView* collectionView,
                                    const IndexPath& indexPath) override;
    void didSelectItem(CollectionView* collectionView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void layoutPage() override;

private:
    QWidget* createClassNameView(qreal width);
    QWidget* createTeacherListView(qreal width);
    QWidget* createReviewView(qreal width);
    QWidget* createLeaveInfoView(qreal width);

    OptionalString m_classID;
    std::shared_ptr<SPWClassViewModel> m_viewModel;
    // The class the header and the grid were drawn from.
    QJsonObject m_drawnClassInfo;
};
