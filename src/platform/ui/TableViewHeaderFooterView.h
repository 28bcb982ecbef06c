#pragma once

#include <QWidget>

class QLabel;

// The view above or below a section: the table builds one for a section title, and delegates may
// dequeue their own by reuse identifier.
class TableViewHeaderFooterView : public QWidget {
    Q_OBJECT
public:
    explicit TableViewHeaderFooterView(const QString& reuseIdentifier = QString(),
                                       QWidget* parent = nullptr);

    const QString& reuseIdentifier() const { return m_reuseIdentifier; }
    QLabel* textLabel() const { return m_textLabel; }

    // Clears the title before the view is handed out again.
    virtual void prepareForReuse();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_reuseIdentifier;
    QLabel* m_textLabel;
};
