#pragma once

#include "platform/ui/WeakDelegate.h"
#include "widgets/SPWSortTitleViewDelegate.h"

#include <QList>
#include <QPixmap>
#include <QRectF>
#include <QStringList>
#include <QWidget>

class Button;
class QLabel;

// A bar of a pill-shaped picker tab and two sort columns with direction arrows. Taps become a
// sort code for the delegate; each column remembers its last direction while the other is active.
class SPWSortTitleView : public QWidget {
    Q_OBJECT
public:
    enum class Arrow {
        UnselectedAscending,
        UnselectedDescending,
        SelectedAscending,
        SelectedDescending
    };

    static constexpr int ButtonTagBase = 1500;
    static constexpr int ArrowTagOffset = 1000;

    explicit SPWSortTitleView(const QRectF& frame, QWidget* parent = nullptr);

    // Builds the picker tab and the two sort columns; a later call replaces the earlier ones.
    void SetTitleArr(const QStringList& titles);
    void ChangeFirstBtnName(const QString& name);

    // Only "leaveRecord" and "evaluateList" produce sort codes.
    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }
    SPWSortTitleViewDelegate* propDel() const { return m_propDel.get(); }
    void setPropDel(SPWSortTitleViewDelegate* delegate) { m_propDel.set(delegate); }

    // Target of the three buttons.
    void TapAction(Button* button);

    // -1 until a sort column has been tapped under a sorting identifier.
    qint64 sortBy() const { return m_sortBy; }
    QStringList titles() const { return m_arrTitles; }
    // Picker tab, first sort column, second sort column.
    const QList<Button*>& buttons() const { return m_arrBtns; }
    // The arrow of sort column 1 or 2; nullptr before the titles are given.
    QLabel* arrowView(int column) const;
    Arrow arrow(int column) const;

    static QString imageName(Arrow arrow);
    static QColor tabColor();

private:
    void SetupSubviews();
    void showArrow(QLabel* arrowView, Arrow arrow);
    QPixmap pixmap(Arrow arrow) const;

    QString m_identifier;
    WeakDelegate<SPWSortTitleViewDelegate> m_propDel;
    qint64 m_sortBy = -1;
    int m_iLastSelect = -1;
    QStringList m_arrTitles;
    QList<Button*> m_arrBtns;
    QList<QLabel*> m_arrows;
    QList<QPixmap> m_images;
    QWidget* m_pBgView = nullptr;
};
