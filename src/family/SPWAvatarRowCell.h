#pragma once

#include "widgets/SPWListRowCell.h"

class Label;
class QString;
class SPWHeadButton;

// A list row of one person: the avatar (a picture that takes no taps) and the name line, as the
// birthday and family lists show them. A subclass adds its own parts after these two, places the
// name line and calls layoutSubviews() of this class first.
class SPWAvatarRowCell : public SPWListRowCell {
    Q_OBJECT
public:
    static constexpr qreal RowHeight = 64;

    SPWHeadButton* headIcon() const { return m_headIcon; }
    void prepareForReuse() override;

protected:
    // `nameObjectName` names the name line, as the list's tests look it up.
    SPWAvatarRowCell(const QString& reuseIdentifier, Divider divider, const QString& nameObjectName,
                     QWidget* parent);

    // Loads the avatar at this address; the placeholder for none.
    void loadAvatar(const QString& address);
    Label* nameLine() const { return m_nameLine; }
    void layoutSubviews() override;

private:
    SPWHeadButton* m_headIcon = nullptr;
    Label* m_nameLine = nullptr;
};
