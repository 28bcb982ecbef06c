#pragma once

#include "widgets/SPWPlaceholderViewController.h"

#include <memory>

class SPWDirectorViewModel;

// The director's centre; it shares the director home's view model.
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWLeaderCenterViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWLeaderCenterViewController(QObject* parent = nullptr);

    // The home's own: school edits write into its schoolInfo in place.
    std::shared_ptr<SPWDirectorViewModel> viewModel() const { return m_viewModel; }
    void setViewModel(std::shared_ptr<SPWDirectorViewModel> viewModel) {
        m_viewModel = std::move(viewModel);
    }

private:
    std::shared_ptr<SPWDirectorViewModel> m_viewModel;
};
