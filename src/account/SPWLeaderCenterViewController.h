#pragma once

#include "account/SPWCenterViewController.h"
#include "platform/ui/Storyboard.h"

#include <functional>
#include <memory>
#include <optional>

class SPWDirectorViewModel;
class SPWUserInfo;

// The director's centre: the director's avatar and name with the school's name, or the button
// that creates the school; then the school's entries (its details, class management, the
// teachers' invitation code, the cookbook, the school bus) and the settings. It shares the
// director home's view model, so the school the home loaded shows here and is reloaded on each
// appearance. The school's entries refuse with a fixed text instead of hiding.
class SPWLeaderCenterViewController : public SPWCenterViewController {
    Q_OBJECT
public:
    enum Section { ProfileSection, SchoolSection, SettingsSection };
    enum SchoolRow { MySchoolRow, ClassesRow, InviteRow, RecipeRow, BusRow, SchoolSpacerRow };

    explicit SPWLeaderCenterViewController(QObject* parent = nullptr);

    // The home's own: school edits write into its schoolInfo in place. A centre opened without
    // one makes its own.
    std::shared_ptr<SPWDirectorViewModel> viewModel() const { return m_viewModel; }
    void setViewModel(std::shared_ptr<SPWDirectorViewModel> viewModel) {
        m_viewModel = std::move(viewModel);
    }

    Button* createSchoolButton() const { return profileButton(); }

    // What a row of the school's entries answers instead of opening; nothing when it opens.
    static std::optional<QString> refusal(int row, const SPWUserInfo& user, int countOfClass);

    void Edit() override;
    void createSchoolAction();

    qreal heightForHeader(TableView* tableView, int section) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;
    void prepareForSegue(const StoryboardSegue& segue, const QVariant& sender) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    // Asks for the school record and shows it. With `loaded`, a tap waits for it: a failure is
    // toasted, and `loaded` runs once the record is in.
    void loadSchoolInfo(std::function<void()> loaded = {});
    void updatevView();
    void open(int row);
    void openMySchool();

    std::shared_ptr<SPWDirectorViewModel> m_viewModel;
};

STORYBOARD_ROW(SPWLeaderCenterViewController);
