#pragma once

#include "widgets/SPWPlaceholderViewController.h"

// The director's centre; it shares the director home's view model.
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWLeaderCenterViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWLeaderCenterViewController(QObject* parent = nullptr);

    QVariant viewModel() const { return m_viewModel; }
    void setViewModel(const QVariant& viewModel) { m_viewModel = viewModel; }

private:
    QVariant m_viewModel;
};
