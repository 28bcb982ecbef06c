#pragma once

#include "platform/ui/TableViewCell.h"
#include "widgets/SPWRichText.h"

#include <QJsonValue>
#include <QVariantMap>

class Label;
class SPWHeadButton;
class QLabel;
class TapGestureRecognizer;

// A contact row: round avatar, name with relation or job, phone number and address. A tap
// anywhere on the row offers to call the number.
class SPWPersonCell : public TableViewCell {
    Q_OBJECT
public:
    explicit SPWPersonCell(QWidget* parent = nullptr);
    ~SPWPersonCell() override;

    // Shows the member's picture only: the row's tap offers the call, never a photo choice.
    SPWHeadButton* headIcon() const { return m_headIcon; }
    // Two styled runs, so rich text built from escaped parts.
    QLabel* nameLabel() const { return m_nameLabel; }
    Label* phoneLabel() const { return m_phoneLabel; }
    Label* addressLabel() const { return m_addressLabel; }
    QString mobile() const { return m_strMobile; }

    // A family member of the child: "name", "relation", "mobile", "address", "headIcon". The
    // address wraps below the phone, whole; one that is not a usable text shows nothing.
    void updateCellWithPerson(const QVariantMap& person, const QString& childName);
    // How tall a family row of `width` is: 80 points, and the usable address wrapped below
    // that. The name, the phone and the address stand centred in it, so the row ends as far
    // below the address's last line as the name starts below its top.
    static qreal familyRowHeight(const QJsonValue& address, qreal width);
    // A staff member: "name", "job", "mobile", "headIcon".
    void updateCellWithData(const QVariantMap& data);
    // Action of the row's tap.
    void OpenMobile();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void loadAvatar(const QVariantMap& values);
    void setMobile(const QVariantMap& values);
    void setAddress(const QString& address);
    void installTap();
    void layoutSubviews();
    // The name line at the label's width.
    void showName();

    SPWHeadButton* m_headIcon = nullptr;
    QLabel* m_nameLabel = nullptr;
    QList<SPWRichTextRun> m_nameRuns;
    Label* m_phoneLabel = nullptr;
    Label* m_addressLabel = nullptr;
    QString m_address; // the usable address shown, else empty
    TapGestureRecognizer* m_tap = nullptr;
    QString m_strMobile;
};
