#pragma once

#include <QWidget>

// An item of a collection view. Subclasses add their views and clear them in prepareForReuse(),
// calling the base.
class CollectionViewCell : public QWidget {
    Q_OBJECT
public:
    explicit CollectionViewCell(const QString& reuseIdentifier = QString(),
                                QWidget* parent = nullptr);

    const QString& reuseIdentifier() const { return m_reuseIdentifier; }
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    virtual void prepareForReuse();

private:
    QString m_reuseIdentifier;
    bool m_selected = false;
};
