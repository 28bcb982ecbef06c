#pragma once

#include "platform/foundation/JsonModel.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <memory>

class CollectionView;
class SPWClassViewModel;

// The director's page of one class ("班级主页"): the class name, its teachers (those awaiting
// approval flagged), last month's parents' reviews, today's leave requests and the number of
// children present, above a grid of the children. Every appearance loads the class again; the
// header is rebuilt only after the whole load succeeded.
class SPWClassInfoViewController : public ViewController,
                                   public CollectionViewDataSource,
                                   public CollectionViewDelegate {
    Q_OBJECT
public:
    static inline const QString CellIdentifier = QStringLiteral("SPWClassChildCellIdentifier");

    explicit SPWClassInfoViewController(QObject* parent = nullptr);

    OptionalString classID() const { return m_classID; }
    void setClassID(const OptionalString& classID) { m_classID = classID; }

    SPWClassViewModel* viewModel() const { return m_viewModel.get(); }
    CollectionView* collectionView() const;
    // Nullptr until the first successful load.
    QWidget* header() const { return m_header; }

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
    QWidget* viewForHeader(CollectionView* collectionView, int section) override;
    void didSelectItem(CollectionView* collectionView, const IndexPath& indexPath) override;

protected:
    QWidget* createView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    QWidget* createClassNameView(qreal width);
    QWidget* createTeacherListView(qreal width);
    QWidget* createReviewView(qreal width);
    QWidget* createLeaveInfoView(qreal width);
    void layoutPage();
    void push(ViewController* screen);

    OptionalString m_classID;
    std::shared_ptr<SPWClassViewModel> m_viewModel;
    QPointer<CollectionView> m_collectionView;
    QPointer<QWidget> m_header;
};
