#pragma once

#include "common/SPWPalette.h"
#include "platform/ui/TableViewCell.h"

#include <QColor>
#include <QPointer>

class Label;
class TextField;

// One row of a form built as a table: a white strip with a title on the left, the row's own
// widget to the right of it (a field, a picture, a line of text) and a divider under it that
// stops short of the left edge, as the rows of a settings page. A row may carry the red mark of
// a required field beside its title. Rows without a title give the whole width to their widget,
// and may drop the white to sit on the page (a button, a hint).
//
// Forms make one per row and keep it: the cells have no reuse identifier (a static table).
class SPWFormCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr int Margin = 15;
    static constexpr int TitleWidth = 84;

    explicit SPWFormCell(const QString& title = QString(), QWidget* parent = nullptr);

    Label* titleLabel() const { return m_titleLabel; }
    // The red "*" right of the title; hidden until shown.
    Label* requiredMark() const { return m_requiredMark; }

    // The row's widget, which the cell takes: it fills the row right of the title, or, with a
    // width, sits at the row's right end at that width and `height` (0: the row's height),
    // centred.
    void setContentWidget(QWidget* widget, int width = 0, int height = 0);
    QWidget* contentWidget() const { return m_content; }
    // A widget at the row's right end (a button, an arrow), which the content then stops short
    // of; `height` 0 is the row's height.
    void setAccessoryWidget(QWidget* widget, int width, int height = 0);
    QWidget* accessoryWidget() const { return m_accessory; }
    // A new field of type F as the row's widget: the form's font, right-aligned, frameless.
    template <class F>
    F* addField(const QString& placeholder) {
        auto* field = new F(this);
        styleField(field, placeholder);
        setContentWidget(field);
        return field;
    }
    static void styleField(TextField* field, const QString& placeholder);

    // Left inset of the content when the row has no title (the title's width is kept otherwise).
    void setContentInsets(int left, int right);
    bool isDividerHidden() const { return m_dividerHidden; }
    void setDividerHidden(bool hidden);
    // The last row of its section draws no divider; the form table says which row that is.
    void setLastInSection(bool last);
    // The strip's colour; an invalid colour leaves the page showing through.
    void setBackgroundColor(const QColor& color);

    static QColor dividerColor() { return SPWDividerGrey; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutRow();

    Label* m_titleLabel = nullptr;
    Label* m_requiredMark = nullptr;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_accessory;
    int m_accessoryWidth = 0;
    int m_accessoryHeight = 0;
    int m_contentWidth = 0;
    int m_contentHeight = 0;
    int m_leftInset = Margin;
    int m_rightInset = Margin;
    bool m_dividerHidden = false;
    bool m_lastInSection = false;
    QColor m_background = Qt::white;
};
