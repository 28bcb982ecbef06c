#pragma once

#include "platform/ui/TableViewCell.h"

#include <QColor>

class Label;
class SPWFigureLabel;

// The card of one class on the director's home: the class name with its numbers of children,
// girls and boys, a red badge while a teacher of the class awaits approval, an arrow, and four
// figure tiles (overall rating, attendance, life records, contact-book records). The home fills
// every element on each use.
class SPWHomeClassTableCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr int GirlIconTag = 2000;
    static constexpr int BoyIconTag = 3000;

    explicit SPWHomeClassTableCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    QWidget* containerView() const { return m_containerView; }
    Label* className() const { return m_className; }
    Label* auditView() const { return m_auditView; }
    SPWFigureLabel* rating() const { return m_rating; }
    SPWFigureLabel* attendanceRate() const { return m_attendanceRate; }
    SPWFigureLabel* liveRecordCount() const { return m_liveRecordCount; }
    SPWFigureLabel* growRecordCount() const { return m_growRecordCount; }
    Label* childCount() const { return m_childCount; }
    Label* girlCount() const { return m_girlCount; }
    Label* boyCount() const { return m_boyCount; }

    // Shows the name and lays the children figures out behind it.
    void setClassName(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* stateViewFor(const QString& caption, SPWFigureLabel** label, const QColor& numColor);
    void layoutTopRow();
    void layoutTiles();

    QWidget* m_containerView = nullptr;
    Label* m_className = nullptr;
    Label* m_auditView = nullptr;
    QWidget* m_arrow = nullptr;
    SPWFigureLabel* m_rating = nullptr;
    SPWFigureLabel* m_attendanceRate = nullptr;
    SPWFigureLabel* m_liveRecordCount = nullptr;
    SPWFigureLabel* m_growRecordCount = nullptr;
    Label* m_childCount = nullptr;
    Label* m_girlCount = nullptr;
    Label* m_boyCount = nullptr;
    QWidget* m_girlIcon = nullptr;
    QWidget* m_boyIcon = nullptr;
    QList<QWidget*> m_tiles;
    QList<QWidget*> m_dividers;
    QList<QWidget*> m_lines; // upper line, lower line, top edge, bottom edge
};
