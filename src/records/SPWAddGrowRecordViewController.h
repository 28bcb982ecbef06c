#pragma once

#include "platform/foundation/JsonModel.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WeakDelegate.h"
#include "records/SPWAddGrowRecordViewControllerDelegate.h"
#include "records/SPWGrowPostDraft.h"

#include <QJsonArray>
#include <QPointer>
#include <QStringList>

class BarButtonItem;
class Image;
class Button;
class CollectionView;
class LocationService;
class SPWSelectPhoto;
class TextView;

// Composes one growth post: a text, at most one photo, and the weather of the place where it is
// written. A teacher posts for children chosen from the class (those the opener names are
// chosen once the class has loaded); anyone else posts for the current child. When the screen
// opens it asks for one position and, with it, for the weather; whatever has arrived when the
// post is sent goes with it (SPWGrowPostDraft keeps that state).
class SPWAddGrowRecordViewController : public ViewController,
                                       public CollectionViewDataSource,
                                       public CollectionViewDelegate {
    Q_OBJECT
public:
    explicit SPWAddGrowRecordViewController(QObject* parent = nullptr);
    ~SPWAddGrowRecordViewController() override;

    SPWAddGrowRecordViewControllerDelegate* propDelegate() const { return m_propDelegate.get(); }
    void setPropDelegate(SPWAddGrowRecordViewControllerDelegate* delegate) {
        m_propDelegate.set(delegate);
    }
    // Children to choose in the teacher's chooser once the class has loaded.
    QStringList selectedChildIds() const { return m_selectedChildIds; }
    void setSelectedChildIds(const QStringList& selectedChildIds) {
        m_selectedChildIds = selectedChildIds;
    }

    SPWSelectPhoto* selectPhoto() const { return m_selectPhoto; }
    TextView* textView() const { return m_textView; }
    CollectionView* collectionView() const { return m_collectionView; }
    Button* addImageButton() const { return m_addImageButton; }
    Button* deleteImageButton() const { return m_deleteImageButton; }
    Button* selectAllButton() const { return m_selectAllButton; }
    BarButtonItem* sendButton() const;
    OptionalString imageURL() const { return m_draft.imageURL(); }
    const QJsonArray& childList() const { return m_childList; }
    const SPWGrowPostDraft& draft() const { return m_draft; }
    // The weather query under way, if any.
    WeatherQuery* weatherQuery() const;

    // Actions.
    void sendAction();
    void selectImageAction();
    void deleteImageAction();
    void selectAllAction();

    // The chooser.
    int numberOfItems(CollectionView* collectionView, int section) override;
    CollectionViewCell* cellForItem(CollectionView* collectionView,
                                    const IndexPath& indexPath) override;
    QWidget* viewForHeader(CollectionView* collectionView, int section) override;
    void didSelectItem(CollectionView* collectionView, const IndexPath& indexPath) override;
    void didDeselectItem(CollectionView* collectionView, const IndexPath& indexPath) override;

protected:
    QWidget* createView() override;
    void viewDidLoad() override;

private:
    void startLocating();
    void configureViews();
    void loadChildren();
    void photoPicked(const QString& url, const Image& image);
    void endEditing();
    void followSelection();
    QStringList chosenChildIds() const;

    WeakDelegate<SPWAddGrowRecordViewControllerDelegate> m_propDelegate;
    QStringList m_selectedChildIds;
    SPWGrowPostDraft m_draft;
    QJsonArray m_childList;
    bool m_posting = false;

    LocationService* m_locationService = nullptr;
    QPointer<WeatherQuery> m_weatherQuery;
    SPWSelectPhoto* m_selectPhoto = nullptr;
    TextView* m_textView = nullptr;
    CollectionView* m_collectionView = nullptr;
    Button* m_addImageButton = nullptr;
    Button* m_deleteImageButton = nullptr;
    Button* m_selectAllButton = nullptr;
    QPointer<BarButtonItem> m_sendButton;
};

STORYBOARD_ROW(SPWAddGrowRecordViewController);
