#pragma once

#include "family/SPWParentAuditCellDelegate.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/WeakDelegate.h"

class Button;
class ImageView;
class Label;
struct SPWArtworkList;

// The notice that takes the place of the parent home's rows while the family member or the
// child awaits approval, or after the teacher rejected the child: a picture, the text, and for
// the first parent of a rejected child the button to apply to a class again.
class SPWParentAuditCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr QLatin1StringView Identifier{"SPWParentAuditCell"};
    // Every face and picture it draws.
    static SPWArtworkList artwork();

    explicit SPWParentAuditCell(QWidget* parent = nullptr);

    Label* titleLabel() const { return m_titleLabel; }
    Button* againAssociatedButton() const { return m_againAssociatedButton; }
    SPWParentAuditCellDelegate* propDelegate() const { return m_propDelegate.get(); }
    void setPropDelegate(SPWParentAuditCellDelegate* delegate) { m_propDelegate.set(delegate); }

    // The button shows only for a rejected child (status 4) to its first parent, the logged-in
    // user whose id is the child's "parentId".
    void SetChildStatus(qint64 status, const QString& parentId);
    void AgainAssociatedClass();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutSubviews();

    WeakDelegate<SPWParentAuditCellDelegate> m_propDelegate;
    ImageView* m_pictureView = nullptr;
    Label* m_titleLabel = nullptr;
    Button* m_againAssociatedButton = nullptr;
};
