#pragma once

#include "platform/ui/WeakDelegate.h"
#include "widgets/SPWShareViewDelegate.h"

#include <QList>
#include <QRectF>
#include <QWidget>

class Button;
class Label;

// A dimmed full-screen sheet whose white panel slides up from the bottom edge with three share
// targets and a cancel button. It only reports the chosen target and closes itself.
class SPWShareView : public QWidget {
    Q_OBJECT
public:
    static constexpr int TargetTagBase = 1000;
    static constexpr qreal PanelHeight = 280;

    explicit SPWShareView(const QRectF& frame, QWidget* parent = nullptr);

    SPWShareViewDelegate* propDelegate() const { return m_propDelegate.get(); }
    void setPropDelegate(SPWShareViewDelegate* delegate) { m_propDelegate.set(delegate); }

    // Screen width over the 375-point width the sizes are given for.
    static qreal GetLengthAdaptRate();

    // Opens a closed sheet and closes an open one, by whether the view is hidden now.
    void ShowShareView();
    // Action of the three targets: reports the one with the sender's tag, then closes.
    void ShareClick(Button* sender);
    // Action of the backdrop and of the cancel button.
    void CancelClick();

    QWidget* shareView() const { return m_pShareView; }
    Button* backdropButton() const { return m_backdropButton; }
    Button* cancelButton() const { return m_cancelButton; }
    Label* headingLabel() const { return m_headingLabel; }
    // 0 chats, 1 moments, 2 micro-blog.
    const QList<Button*>& targetButtons() const { return m_targetButtons; }
    const QList<Label*>& targetLabels() const { return m_targetLabels; }

private:
    void CreateShareView();

    WeakDelegate<SPWShareViewDelegate> m_propDelegate;
    QWidget* m_pShareView = nullptr;
    Button* m_backdropButton = nullptr;
    Button* m_cancelButton = nullptr;
    Label* m_headingLabel = nullptr;
    QList<Button*> m_targetButtons;
    QList<Label*> m_targetLabels;
};
