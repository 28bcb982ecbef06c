#pragma once

#include <QColor>
#include <QWidget>

// A row of dots, one a page, the current one in its own colour, centred in the view. It only
// shows where a paging view stands; the paging view's owner keeps it current.
class PageControl : public QWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);

    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    // Kept within the pages (0 without any).
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);

    QColor pageIndicatorTintColor() const { return m_tint; }
    void setPageIndicatorTintColor(const QColor& color);
    QColor currentPageIndicatorTintColor() const { return m_currentTint; }
    void setCurrentPageIndicatorTintColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_pages = 0;
    int m_current = 0;
    QColor m_tint{255, 255, 255, 128};
    QColor m_currentTint{Qt::white};
};
