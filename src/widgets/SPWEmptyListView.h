#pragma once

#include <QWidget>

class Label;
class QLabel;

// The empty state of a list: the picture "default-empty" centred at its own size, a grey line
// of text 20 points below it, and the whole block centred vertically over the list's view.
// A screen builds one on first use and shows it over its view whenever the list is empty.
class SPWEmptyListView : public QWidget {
    Q_OBJECT
public:
    explicit SPWEmptyListView(const QString& text, QWidget* parent = nullptr);

    // Lays the block out over `view` (full width, centred vertically), adds it there and raises
    // it. Every call does it again, so the block follows a view that changed size.
    void showOver(QWidget* view);
    // Hides it; it stays the view's child until shown again.
    void remove();

    Label* label() const { return m_label; }

private:
    QLabel* m_picture = nullptr;
    Label* m_label = nullptr;
};
