#pragma once

#include <QWidget>

class ImageView;
class QLabel;

// A row of a table. The standard cell shows a text, a detail text and an image; custom cells add
// their own subviews and clear them in prepareForReuse(), calling the base first.
class TableViewCell : public QWidget {
    Q_OBJECT
public:
    enum class Style {
        Default,  // image and text
        Subtitle, // text with the detail below it
        Value1,   // text on the left, detail on the right
    };

    explicit TableViewCell(Style style = Style::Default, const QString& reuseIdentifier = QString(),
                           QWidget* parent = nullptr);

    Style style() const { return m_style; }
    const QString& reuseIdentifier() const { return m_reuseIdentifier; }

    QLabel* textLabel() const { return m_textLabel; }
    QLabel* detailTextLabel() const { return m_detailTextLabel; }
    ImageView* imageView() const { return m_imageView; }

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated = false);

    // Called by the table before a pooled cell is handed out again: clears the standard texts and
    // image, any pending picture load and the selection, so no value of the previous row shows.
    virtual void prepareForReuse();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutStandardViews();

    Style m_style;
    QString m_reuseIdentifier;
    QLabel* m_textLabel;
    QLabel* m_detailTextLabel;
    ImageView* m_imageView;
    bool m_selected = false;
};
